#!/usr/bin/env bash
# End-to-end test of the desktop program on a virtual display, worked by keyboard alone: starts
# kapmaker-gui on a sample transcript and an exhibit, confirms the transcript's properties, adds a second
# exhibit with Ctrl+D, creates the package with Ctrl+S, checks it with `kapmaker info`, opens it again with
# Ctrl+O, looks at the help and the About box, and quits.
#   gui_e2e.sh BIN_DIR SAMPLE_DIR SCREENSHOT_DIR
# BIN_DIR holds kapmaker-gui and kapmaker (a build's apps/ folder, or an installation's bin/). Needs Debian
# xvfb, xdotool, x11-apps (xwd) and imagemagick. Screenshots of the main states go to SCREENSHOT_DIR.
set -u
bin=$1 sample=$2 shots=$3
work=$(mktemp -d)
mkdir -p "$shots" "$work/in" "$work/out" "$work/temp"
gui_pid= xvfb_pid=
cleanup() {
    [ -n "$gui_pid" ] && kill "$gui_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    shot "failure"
    echo "--- program output" >&2; cat "$work/gui.log" >&2
    echo "--- run log (last lines)" >&2; tail -n 40 "$work/temp/ActiveKAPMaker.log" >&2 2>/dev/null
    exit 1
}
# Saves a picture of a window (by id; default the main window, else the whole screen).
shot() {
    local id=${2:-${main:-}}
    if [ -n "$id" ]; then
        xwd -id "$id" -silent 2>/dev/null | convert xwd:- "png:$shots/e2e-$1.png" 2>/dev/null
    else
        xwd -root -silent 2>/dev/null | convert xwd:- "png:$shots/e2e-$1.png" 2>/dev/null
    fi
}
# Waits up to $2 seconds (default 30) for a window whose title contains $1; prints its id.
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
# Waits up to $2 seconds for the run log to hold the line $1.
logged() {
    for _ in $(seq 1 $((${2:-30} * 4))); do
        grep -qF -- "$1" "$work/temp/ActiveKAPMaker.log" 2>/dev/null && return 0
        sleep 0.25
    done
    return 1
}
# Gives the window the keyboard focus (a window manager's job; the virtual display has none) and sends keys.
keys_to() {
    local id=$1; shift
    sleep 0.3
    xdotool windowfocus --sync "$id" 2>/dev/null
    xdotool key --clearmodifiers "$@"
}
keys() { sleep 0.3; xdotool key --clearmodifiers "$@"; }

cp "$sample/Deposition of Jane Roe.txt" "$sample/Exhibits/Exhibit 1.pdf" "$sample/Exhibits/Exhibit 2.pdf" "$work/in/"
export KAPMAKER_REGISTRY_DIR="$work/registry" TEMP="$work/temp" TMPDIR="$work/temp" QT_QPA_PLATFORM=xcb
unset KAPMAKER_HELP_DIR

. "$(dirname "$0")/virtual_display.sh"
start_virtual_display "$work" || fail "the virtual display did not start"

"$bin/kapmaker-gui" "$work/in/Deposition of Jane Roe.txt" "$work/in/Exhibit 1.pdf" >"$work/gui.log" 2>&1 &
gui_pid=$!
main=
main=$(window "KAPMaker") || fail "the main window did not appear"

# The import opens the transcript's properties; Enter confirms them, and the exhibits given after the
# transcript are added and matched.
properties=$(window "Transcript Properties" 60) || fail "no Transcript Properties dialog after the import"
shot "transcript-properties" "$properties"
keys_to "$properties" Return
window "KAPMaker - Deposition of Jane Roe.txt" 20 >/dev/null || fail "the title does not name the transcript"
logged "Finished adding one or more exhibits" 30 || fail "the exhibit given with the transcript was not added"

# Ctrl+D adds an exhibit: type its path into the file dialog.
keys_to "$main" ctrl+d
chooser=$(window "Select exhibit files" 20) || fail "Ctrl+D showed no exhibit chooser"
keys_to "$chooser" ctrl+a
sleep 0.3
xdotool type --delay 20 "$work/in/Exhibit 2.pdf"
keys Return
logged "Finished inserting  exhibit Exhibit 2 into the tree" 20 || fail "the exhibit chosen with Ctrl+D was not added"
sleep 1
shot "transcript-and-exhibits"

# Ctrl+S creates the package: type its path into the save dialog, confirm, acknowledge the message.
keys_to "$main" ctrl+s
save=$(window "Save KAP file as" 30) || fail "no save dialog"
keys_to "$save" ctrl+a
sleep 0.3
xdotool type --delay 20 "$work/out/Jane Roe.kap"
shot "save-dialog" "$save"
keys Return
created=$(window "Verbatix KAPMaker" 60) || fail "no message after creating the package"
shot "package-created-message" "$created"
keys_to "$created" Return
for _ in $(seq 1 40); do [ -s "$work/out/Jane Roe.kap" ] && break; sleep 0.25; done
[ -s "$work/out/Jane Roe.kap" ] || fail "no package was written"

"$bin/kapmaker" info "$work/out/Jane Roe.kap" >"$work/info.txt" 2>&1 || { cat "$work/info.txt"; fail "kapmaker info refused the package"; }
for member in "Exhibit 1.pdf" "Exhibit 2.pdf" "transcript.txt" "transcript.xml" "transcript.exh" "transcript.eex"; do
    grep -qF "  $member " "$work/info.txt" || { cat "$work/info.txt"; fail "the package lacks $member"; }
done
grep -q "^Verification: OK" "$work/info.txt" || { cat "$work/info.txt"; fail "the package's fingerprints disagree"; }

sleep 1
shot "after-creation"

# Ctrl+O opens the package again: the transcript and both exhibits come back.
keys_to "$main" ctrl+o
chooser=$(window "Select the KAP" 20) || fail "Ctrl+O showed no package chooser"
keys_to "$chooser" ctrl+a
sleep 0.3
xdotool type --delay 20 "$work/out/Jane Roe.kap"
keys Return
logged "Finished extracting the KAP with success" 60 || fail "the package was not opened again"
[ "$(grep -c "Finished inserting  exhibit Exhibit [12] into the tree" "$work/temp/ActiveKAPMaker.log")" -ge 4 ] ||
    fail "the opened package did not show both exhibits"
sleep 1
shot "package-opened"

# Help by keyboard: F1 shows the guide's contents, Escape closes it; Alt+H then A shows the About box.
keys_to "$main" F1
help=$(window "KAPMaker Help" 20) || fail "F1 showed no help"
sleep 1
shot "help" "$help"
keys_to "$help" Escape
keys_to "$main" alt+h
sleep 0.5
keys a
about=$(window "About Verbatix KAPMaker" 20) || fail "Alt+H, A showed no About box"
keys_to "$about" Return

# Ctrl+Q quits after the unsaved-work question (the opened package is on screen); Enter answers Yes.
keys_to "$main" ctrl+q
question=$(window "Verbatix KAPMaker" 20) || fail "Ctrl+Q did not ask about the work on screen"
keys_to "$question" Return
for _ in $(seq 1 40); do kill -0 "$gui_pid" 2>/dev/null || break; sleep 0.25; done
kill -0 "$gui_pid" 2>/dev/null && fail "Ctrl+Q did not quit"
wait "$gui_pid"; status=$?; gui_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "PASS: exhibit added, package created and opened again by keyboard, checked with kapmaker info"
