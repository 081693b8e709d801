#!/usr/bin/env bash
# On an X server without GLX the render window cannot be made: the program
# reports it in the "Exception!" box and, once the box is closed, shuts the
# engine down and ends without crashing.
source "$(dirname "$0")/common.bash"

# A server of our own, without the GLX extension; it goes with the test.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -extension GLX 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; cleanup' EXIT
deadline=$((SECONDS + 30))
until [ -s "$work/display" ]; do
  [ $SECONDS -lt $deadline ] && kill -0 "$xvfb" 2>/dev/null || fail "the X server without GLX did not start"
  sleep 0.2
done
export DISPLAY=":$(head -n 1 "$work/display")"

start_program
box=$(wait_for_window "Exception!" 60) || fail "no error box without GLX"
wait_for_log "Application::OnInit() - Exception:" 10 || fail "the start-up error was not logged"
x11window close "$box"
wait_for_exit 30 || fail "the program did not end after the error box"
# 255: the toolkit's status for a start-up that was refused; a crash gives
# 128 and the signal's number.
[ "$exit_status" -eq 255 ] || fail "the program ended with status $exit_status"
grep -q -- "\*-\*-\* OGRE Shutdown" "$logfile" || fail "the engine was not shut down"
grep -q -- "Unloading library .*RenderSystem_GL" "$logfile" || fail "the render system was not unloaded"
echo "missing GLX reported, program ended cleanly"
