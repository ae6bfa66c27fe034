#!/usr/bin/env bash
# Installs the Debian package on this machine as a user would (apt, root), checks that the desktop knows
# the program and the .kap type, starts the program the way the desktop menu does (the desktop entry's
# Exec line) on a virtual display with a package to open, takes a screenshot, and removes the package
# again, with the dependencies that the installation brought in.
#   deb_check.sh DEB SCREENSHOT_DIR
# Changes the machine while it runs, so it is not part of the test suite: run it by hand after
# `scripts/dev.sh deb`. Needs root, Debian xvfb, xdotool, x11-apps (xwd), imagemagick and libglib2.0-bin
# (gio, which types files as the desktop does).
set -u
deb=$(readlink -f "$1") shots=$2
[ "$(id -u)" -eq 0 ] || { echo "deb_check.sh installs a package: run it as root" >&2; exit 2; }
if dpkg-query -W -f='${Status}' kapmaker 2>/dev/null | grep -q "install ok installed"; then
    echo "kapmaker is installed already; remove it first" >&2
    exit 2
fi
work=$(mktemp -d)
mkdir -p "$shots"
before=$(dpkg-query -W -f='${Package}\n' | sort)
gui_pid= xvfb_pid=
cleanup() {
    [ -n "$gui_pid" ] && kill "$gui_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    added=$(comm -13 <(echo "$before") <(dpkg-query -W -f='${Package}\n' | sort))
    [ -n "$added" ] && DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq $added >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/gui.log" >&2 2>/dev/null; exit 1; }

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; fail "the package did not install"; }
for program in kapmaker kapmaker-gui; do
    [ "$(command -v $program)" = "/usr/bin/$program" ] || fail "$program is not in /usr/bin"
    man -w "$program" >/dev/null 2>&1 || [ -s "/usr/share/man/man1/$program.1.gz" ] || fail "no manual page for $program"
done
kapmaker --version | grep -q "^kapmaker " || fail "the installed kapmaker does not run"

# The desktop's view: the .kap type (its trigger rebuilt the mime database) and the program that opens it.
kapmaker create "/usr/share/kapmaker/Sample/Deposition of Jane Roe.txt" --output "$work/Jane Roe.KAP" \
    --exhibit "/usr/share/kapmaker/Sample/Exhibits/Exhibit 1.pdf" >"$work/create.log" 2>&1 \
    || { cat "$work/create.log"; fail "kapmaker create failed"; }
content_type() { gio info -a standard::content-type "$1" 2>/dev/null | sed -n 's/^ *standard::content-type: //p'; }
cp "$work/Jane Roe.KAP" "$work/renamed package"
for file in "Jane Roe.KAP" "renamed package"; do
    type=$(content_type "$work/$file")
    [ "$type" = "application/x-kap" ] || fail "'$file' is '$type', not application/x-kap"
done
grep -q "application/x-kap=kapmaker-gui.desktop" /usr/share/applications/mimeinfo.cache \
    || fail "the desktop database does not name kapmaker-gui for application/x-kap"

# Started as the menu starts it, with the package as a double-click passes it (%F).
export KAPMAKER_REGISTRY_DIR="$work/registry" TEMP="$work" TMPDIR="$work" QT_QPA_PLATFORM=xcb
. "$(dirname "$0")/virtual_display.sh"
start_virtual_display "$work" || fail "the virtual display did not start"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/kapmaker-gui.desktop)
[ "${exec_line%% *}" = "kapmaker-gui" ] || fail "the desktop entry starts '$exec_line'"
kapmaker-gui "$work/Jane Roe.KAP" >"$work/gui.log" 2>&1 &
gui_pid=$!
main=
for _ in $(seq 1 120); do
    main=$(xdotool search --onlyvisible --name "KAPMaker" 2>/dev/null | tail -n1)
    [ -n "$main" ] && break
    kill -0 "$gui_pid" 2>/dev/null || fail "the installed desktop program ended at start"
    sleep 0.25
done
[ -n "$main" ] || fail "the installed desktop program showed no window"
sleep 3
xwd -id "$main" -silent | convert xwd:- "png:$shots/deb-installed-start.png"
echo "PASS: the package installs, the desktop knows .kap files and the program starts from its entry"
echo "package: $(stat -c %s "$deb") bytes; installed: $(dpkg-query -W -f='${Installed-Size}' kapmaker) KiB"
