#!/usr/bin/env bash
# Starts the real program under a headless Wayland compositor (weston, with pixman) with
# a picture named on its command line, takes screenshots of the compositor's output and
# checks that the picture's pixels show in it, each of them, in their own colour.
#   tests/ui/window/wayland_window_test.sh build/ui/zarventa
# Skipped (exit status 77) where weston, its screenshooter or Qt's Wayland platform is
# missing.
set -euo pipefail

program=$1
source "$(dirname "$0")/../../support/real_window_test.sh"

command -v weston >/dev/null || skip "weston is not installed (Debian package weston)"
command -v weston-screenshooter >/dev/null || skip "weston-screenshooter is not installed"
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    skip "Qt's Wayland platform is not installed (Debian package qt6-wayland)"

# The compositor's socket goes in a runtime folder of its own, which must be private.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=zarventa-test
# --debug lets weston-screenshooter take the output.
weston --backend=headless-backend.so --use-pixman --debug --socket="$WAYLAND_DISPLAY" \
    --width=1024 --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
server_pid=$!
for _ in $(seq 200); do
    [[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]] && break
    sleep 0.1
done
[[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]] || fail "weston did not start: $(cat "$work/weston.log")"

# A 60 x 40 bitmap of one colour that neither the compositor nor the window shows.
colour='#3C8F5A'
convert -size 60x40 "xc:$colour" "bmp3:$work/green.bmp"
expected=$((60 * 40))

QT_QPA_PLATFORM=wayland "$program" "$work/green.bmp" >"$work/program.log" 2>&1 &
program_pid=$!

# The pixels of the picture's colour in a screenshot of the whole output.
shown_pixels() {
    rm -f "$work"/shots/*.png
    mkdir -p "$work/shots"
    (cd "$work/shots" && weston-screenshooter >/dev/null 2>&1) || return 1
    local shot
    shot=$(ls "$work"/shots/*.png 2>/dev/null | head -n1)
    [[ -n "$shot" ]] || return 1
    convert "$shot" -alpha off -fill black +opaque "$colour" -fill white -opaque "$colour" \
        -format '%[fx:round(mean*w*h)]' info:
}

count=0
for _ in $(seq 40); do
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended on its own: $(cat "$work/program.log")"
    count=$(shown_pixels || echo 0)
    [[ "$count" -eq "$expected" ]] && break
    sleep 0.5
done
echo "pixels of the picture's colour on the output: $count of $expected"
[[ "$count" -eq "$expected" ]] ||
    fail "the picture does not show under Wayland: $count of $expected pixels; $(cat "$work/program.log")"
echo "PASSED"
