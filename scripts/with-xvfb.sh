#!/bin/sh
# Runs a command on a virtual display (Xvfb) with Mesa's software renderer and SDL's silent
# sound driver, as CI does for everything that draws:
#
#     scripts/with-xvfb.sh build/stiltcar_tests --gtest_filter='RenderTest.*'
#     scripts/with-xvfb.sh build/bench_render
#
# The server picks its own free display number (-displayfd), so that runs side by side never
# share one, and does not reset when its last client goes (a test that opens its window during
# a reset would fail). STILTCAR_REQUIRE_DISPLAY makes the render tests fail, not skip, when no
# window opens there. Exits with the command's status.
set -eu
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "with-xvfb.sh: Xvfb is not installed (scripts/setup.sh installs it)" >&2
    exit 2
fi
dir=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$dir/display" >"$dir/log" 2>&1 &
xvfb=$!
display=
read -r display <"$dir/display" || true
if [ -z "$display" ]; then
    echo "with-xvfb.sh: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 2
fi
status=0
DISPLAY=":$display" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy STILTCAR_REQUIRE_DISPLAY=1 "$@" || status=$?
exit "$status"
