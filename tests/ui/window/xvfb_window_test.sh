#!/usr/bin/env bash
# Starts the real program on a virtual X display, finds its window by its caption,
# takes a screenshot of it and checks that it shows the window, then ends the program.
# With --open-picture the program is started as a file manager's "Open with" starts it,
# with a picture's name, and the picture must show in the window.
#   tests/ui/window/xvfb_window_test.sh build/ui/zarventa [--open-picture]
set -euo pipefail

program=$1
open_picture=${2:-}
caption="Zarventa v1.60"
source "$(dirname "$0")/../../support/real_window_test.sh"

# Waits up to 20 s for a command to succeed.
wait_for() {
    for _ in $(seq 200); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# The server picks a free display and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server_pid=$!
wait_for test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
# Once seen under a loaded parallel run: the program could not connect to the display
# whose number the server had just written. Start it only once a client gets in.
wait_for xwininfo -root || fail "no client can connect to $DISPLAY: $(cat "$work/xvfb.log")"

arguments=()
if [[ "$open_picture" == --open-picture ]]; then
    # A pure red 40 x 30 bitmap, in a folder whose name has a space.
    mkdir "$work/my pictures"
    convert -size 40x30 xc:'#FF0000' "bmp3:$work/my pictures/red.bmp"
    arguments=("$work/my pictures/red.bmp")
fi

# The real X11 platform, whatever the test run asked for. Under a loaded parallel run
# the program has now and then been refused by the display that xwininfo had just
# reached; it then says so and ends, and is started again, at most three times.
shown() { xwininfo -name "$caption" || ! kill -0 "$program_pid"; }
for attempt in 1 2 3; do
    QT_QPA_PLATFORM=xcb "$program" "${arguments[@]}" >"$work/program.log" 2>&1 &
    program_pid=$!
    wait_for shown || true
    grep -q 'no display can be reached' "$work/program.log" || break
    echo "attempt $attempt: $(cat "$work/program.log")"
    wait "$program_pid" 2>/dev/null || true
done
wait_for xwininfo -name "$caption" || fail "no window named '$caption': $(cat "$work/program.log")"
kill -0 "$program_pid" || fail "the program ended on its own"

info=$(xwininfo -name "$caption")
window_id=$(sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info")
width=$(sed -n 's/^ *Width: *//p' <<<"$info")
height=$(sed -n 's/^ *Height: *//p' <<<"$info")
left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
echo "window $window_id: ${width}x${height} at $left,$top"
[[ "$width" -eq 402 ]] || fail "window width $width, expected 402"
# The menu bar stands above the client area of 397 pixels.
((height > 397 && height < 397 + 60)) || fail "window height $height"
# Centred on the 1024 x 768 screen.
((${left} + width / 2 - 512 <= 2 && 512 - (${left} + width / 2) <= 2)) || fail "not centred: x $left"
((${top} + height / 2 - 384 <= 2 && 384 - (${top} + height / 2) <= 2)) || fail "not centred: y $top"

# Let it paint, then take the screenshot.
sleep 1
import -window "$window_id" "$work/window.png" || fail "no screenshot"
size=$(identify -format '%w %h' "$work/window.png")
[[ "$size" == "$width $height" ]] || fail "screenshot of $size"
colours=$(identify -format '%k' "$work/window.png")
echo "screenshot: $size, $colours colours"
# Text and the box frames show as many shades; a blank or black window as one or two.
((colours >= 8)) || fail "the screenshot looks blank ($colours colours)"
# The keyword box's background differs from the window's at its place below the menu
# bar (56..401, 0..19 in the client area).
menu_height=$((height - 397))
box=$(convert "$work/window.png" -crop "300x10+80+$((menu_height + 4))" -format '%k' info:)
((box >= 2)) || fail "nothing drawn in the keyword box"

if [[ -n "$open_picture" ]]; then
    # The picture view starts 96 pixels below the menu bar, at the left edge.
    colour=$(convert "$work/window.png" -crop "1x1+20+$((menu_height + 96 + 15))" \
        -format '%[hex:p{0,0}]' info:)
    [[ "$colour" == FF0000* ]] || fail "the opened picture does not show (colour $colour)"
fi

[[ -n "${ZARVENTA_SCREENSHOT:-}" ]] && cp "$work/window.png" "$ZARVENTA_SCREENSHOT"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
echo "ok"
