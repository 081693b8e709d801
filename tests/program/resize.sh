#!/usr/bin/env bash
# Resizing the main window resizes the rendered picture with the 3D view:
# the render window follows the view's new size and its new area is drawn.
source "$(dirname "$0")/common.bash"

start_program
window=$(wait_for_window vellumar 60) || fail "the main window did not appear"
wait_for_log "Roads: 0 - Buildings: 0" 30 || fail "no statistics line in vellumar.log"
read -r width height _ _ <<<"$(render_window_geometry "$window")"

grown_to_size()
{
  local w h deadline=$((SECONDS + 20))
  while [ $SECONDS -lt $deadline ]; do
    read -r w h _ _ <<<"$(render_window_geometry "$window")"
    [ "$w" -ge $((width + $1)) ] && [ "$h" -ge $((height + $2)) ] && return 0
    sleep 0.2
  done
  return 1
}

x11window resize "$window" 1250 1000 || fail "cannot resize the main window"
grown_to_size 150 150 || fail "the render window did not grow with the main window"

# The area the picture gained is rendered, not left black.
corner_drawn()
{
  local w h x y mean
  read -r w h x y <<<"$(render_window_geometry "$window")"
  mean=$(import -window root -crop "100x100+$((x + w - 100))+$((y + h - 100))" \
    -format "%[fx:int(100*mean)]" info:- 2>/dev/null)
  [ "${mean:-0}" -ge 10 ]
}
eventually 10 corner_drawn || fail "the bottom right corner of the grown view stays black"

x11window resize "$window" 700 500 || fail "cannot resize the main window"
deadline=$((SECONDS + 20))
while [ $SECONDS -lt $deadline ]; do
  read -r w h _ _ <<<"$(render_window_geometry "$window")"
  [ "$w" -lt "$width" ] && [ "$h" -lt "$height" ] && break
  sleep 0.2
done
[ "$w" -lt "$width" ] && [ "$h" -lt "$height" ] || fail "the render window did not shrink ($w x $h)"

close_and_expect_clean_exit "$window"
echo "the picture follows the window's size"
