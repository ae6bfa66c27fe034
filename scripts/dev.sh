#!/usr/bin/env bash
# One entry point for developers and CI:
#   scripts/dev.sh sample     install what the build needs, build, and build a package from the bundled sample
#   scripts/dev.sh test       install, build, and run the whole test suite
#   scripts/dev.sh asan-test  the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#   scripts/dev.sh bench [NAME]  run the benchmarks against their peer tools (bench/run)
#   scripts/dev.sh fuzz [SECONDS]  build the libFuzzer targets with clang, run every one for a while, keep each
#                             target's whole report in build-fuzz/reports and fail when one crashed
#   scripts/dev.sh format-check   list the sources that differ from .clang-format (and fail if any do)
#   scripts/dev.sh deb        install, build, and make the Debian package build/kapmaker_<version>_<arch>.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc 2>/dev/null || echo 2)

packages=(build-essential cmake pkg-config clang libclang-rt-14-dev
          libxerces-c-dev libzip-dev zlib1g-dev libssl-dev libglib2.0-dev mdbtools mdbtools-dev
          libavformat-dev libavcodec-dev libavutil-dev wv
          libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
          libxml2-utils zip unzip ffmpeg python3 time
          qt6-base-dev libgl-dev libpoppler-cpp-dev poppler-utils
          xvfb xauth xdotool x11-apps imagemagick fontconfig fonts-liberation2 fonts-dejavu-core
          clang-format dpkg-dev file desktop-file-utils)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}" >&2
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build() {  # build DIR [cmake options...]
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
}

run_tests() {  # run_tests DIR
    local dir=$1
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" -j"$jobs" --output-on-failure --timeout 300
}

case "${1:-}" in
    sample)
        install_packages
        build build
        exec scripts/sample.sh build
        ;;
    test)
        install_packages
        build build
        run_tests build
        ;;
    asan-test)
        install_packages
        build build-asan -DKAP_SANITIZE=ON -DKAP_BENCH=OFF
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
            LSAN_OPTIONS="suppressions=$top/tests/sanitizers/lsan.supp" run_tests build-asan
        ;;
    bench)
        install_packages
        build build -DCMAKE_BUILD_TYPE=Release
        shift
        exec bench/run "$@"
        ;;
    fuzz)
        install_packages
        CC=clang CXX=clang++ build build-fuzz -DKAP_FUZZ=ON -DKAP_BENCH=OFF -DKAP_GUI=OFF
        seconds=${2:-30}
        reports=build-fuzz/reports
        mkdir -p "$reports"
        crashed=()
        for f in build-fuzz/fuzz/*_fuzz; do
            name=$(basename "$f")
            # Each target runs in a temporary folder of its own, removed afterwards whatever happened.
            work=$(mktemp -d "$top/build-fuzz/tmp.$name.XXXXXX")
            mkdir -p "build-fuzz/corpus/$name" "build-fuzz/artifacts/$name"
            echo "== $name ($seconds s), report in $reports/$name.log"
            if TMP="$work" TEMP="$work" TMPDIR="$work" "$f" -max_total_time="$seconds" -max_len=65536 \
                    -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$name/" "build-fuzz/corpus/$name" fuzz/seeds \
                    >"$reports/$name.log" 2>&1; then
                grep -E '^#[0-9]+ +DONE' "$reports/$name.log" | tail -n 1 || true
            else
                crashed+=("$name")
                echo "   FAILED: the crash and its input are in $reports/$name.log and build-fuzz/artifacts/$name/"
            fi
            rm -rf "$work"
        done
        if [ ${#crashed[@]} -gt 0 ]; then
            echo "Targets that failed: ${crashed[*]}" >&2
            exit 1
        fi
        ;;
    deb)
        install_packages
        build build
        (cd build && cpack -G DEB)
        ;;
    format-check)
        install_packages
        unformatted=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | { grep -o '^[^:]*:[0-9]*:[0-9]*: warning' || true; } | cut -d: -f1 | sort -u)
        if [ -n "$unformatted" ]; then
            echo "These files differ from .clang-format (run clang-format -i on them):" >&2
            echo "$unformatted" >&2
            exit 1
        fi
        ;;
    *)
        sed -n '2,9p' "$0" >&2
        exit 2
        ;;
esac
