# Sourced by the desktop program's end-to-end scripts. start_virtual_display WORK_DIR starts a virtual
# display of our own (Xvfb picks a free number), exports DISPLAY once the display answers and sets
# xvfb_pid for the caller's clean-up. A display that does not answer is stopped and another started.
start_virtual_display() {
    local file="$1/display" attempt
    for attempt in 1 2 3; do
        : >"$file"
        Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 1 120); do
            if [ -s "$file" ]; then
                export DISPLAY=":$(head -n1 "$file")"
                xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
            fi
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.25
        done
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
        echo "virtual display: attempt $attempt did not answer" >&2
    done
    return 1
}
