#!/usr/bin/env bash
# An input document that cannot be opened is reported in a "File error" box;
# start-up goes on with an empty window and no document.
source "$(dirname "$0")/common.bash"

start_program "$work/no such world.vrx"
box=$(wait_for_window "File error" 60) || fail "no file error box for a missing input document"
x11window close "$box"
window=$(wait_for_window vellumar 30) || fail "the main window did not stay"
eventually 10 view_empty "$window" || fail "the view does not show an empty world"
title=$(xprop -id "$window" WM_NAME | sed 's/^[^"]*"\(.*\)"$/\1/')
[ "$title" = "vellumar" ] || fail "title without a document is '$title'"
close_and_expect_clean_exit "$window"
echo "missing input document reported"
