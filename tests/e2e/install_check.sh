#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the installed programs find what they look up
# at run time there: the user guide (F1 in the desktop program on a virtual display), the sample folder,
# and the desktop integration files.
#   install_check.sh BUILD_DIR SCREENSHOT_DIR
set -u
build=$1 shots=$2
prefix=$(mktemp -d)
work=$(mktemp -d)
gui_pid= xvfb_pid=
cleanup() {
    [ -n "$gui_pid" ] && kill "$gui_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$prefix" "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/gui.log" >&2 2>/dev/null; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
for file in bin/kapmaker bin/kapmaker-gui share/kapmaker/help/index.html share/kapmaker/help/context-100.html \
            share/kapmaker/help/context-200.html share/kapmaker/help/context-300.html \
            "share/kapmaker/Sample/Deposition of Jane Roe.txt" "share/kapmaker/Sample/Exhibits/Exhibit 1.pdf" \
            share/applications/kapmaker-gui.desktop share/mime/packages/kapmaker.xml \
            share/icons/hicolor/48x48/apps/kapmaker.png share/man/man1/kapmaker.1.gz share/man/man1/kapmaker-gui.1.gz; do
    [ -s "$prefix/$file" ] || fail "the installation lacks $file"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/kapmaker-gui.desktop" || fail "the desktop entry is not valid"
fi
xmllint --noout "$prefix/share/mime/packages/kapmaker.xml" || fail "the mime type is not well-formed XML"
"$prefix/bin/kapmaker" --version | grep -q "^kapmaker " || fail "the installed kapmaker does not run"
"$prefix/bin/kapmaker-gui" --version | grep -q "^kapmaker-gui " || fail "the installed kapmaker-gui does not run"

export KAPMAKER_REGISTRY_DIR="$work/registry" TEMP="$work" TMPDIR="$work" QT_QPA_PLATFORM=xcb
unset KAPMAKER_HELP_DIR
. "$(dirname "$0")/virtual_display.sh"
start_virtual_display "$work" || fail "the virtual display did not start"

"$prefix/bin/kapmaker-gui" >"$work/gui.log" 2>&1 &
gui_pid=$!
window() {
    local id
    for _ in $(seq 1 $((${2:-30} * 4))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$gui_pid" 2>/dev/null || return 1
        sleep 0.25
    done
    return 1
}
main=$(window "KAPMaker") || fail "the installed desktop program showed no window"
sleep 1
xdotool windowfocus --sync "$main"
sleep 0.3
xdotool key F1
help=$(window "KAPMaker Help" 20) || fail "the installed program found no user guide"
sleep 1
xwd -id "$help" -silent | convert xwd:- "png:$shots/installed-help.png"
grep -q "Failed to display help" "$work/ActiveKAPMaker.log" && fail "the help pages were not shown"
xdotool windowfocus --sync "$help" key Escape
sleep 0.5
xdotool windowfocus --sync "$main"
sleep 0.3
xdotool key ctrl+q
for _ in $(seq 1 40); do kill -0 "$gui_pid" 2>/dev/null || break; sleep 0.25; done
kill -0 "$gui_pid" 2>/dev/null && fail "Ctrl+Q did not quit"
gui_pid=
echo "PASS: the installed programs run and find their help and sample folder"
