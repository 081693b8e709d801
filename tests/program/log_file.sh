#!/usr/bin/env bash
# The engine log is written only to a regular file "vellumar.log" in the
# working folder: with a FIFO of that name the program starts all the same
# (it never waits on it), with a symbolic link the file it leads to is left
# as it is; either way the error stream says the log goes to no file.
source "$(dirname "$0")/common.bash"

# Starts the program and closes its window; it must end cleanly.
start_and_close()
{
  local case=$1 window
  start_program
  window=$(wait_for_window vellumar 120) || fail "$case: the main window did not appear"
  x11window close "$window" || fail "$case: cannot ask the main window to close"
  wait_for_exit "$patience" || fail "$case: the program did not end after its window was closed"
  [ "$exit_status" -eq 0 ] || fail "$case: the program ended with status $exit_status"
  grep -q "vellumar.log cannot be written" "$work/output" || fail "$case: the error stream does not say so"
}

mkfifo "$logfile"
start_and_close "a FIFO"
[ -p "$logfile" ] || fail "the FIFO was replaced"
rm "$logfile"

echo "a file of the user" >"$work/precious"
ln -s "$work/precious" "$logfile"
start_and_close "a symbolic link"
[ -L "$logfile" ] || fail "the symbolic link was replaced"
[ "$(cat "$work/precious")" = "a file of the user" ] || fail "the file the link leads to was written"
rm "$logfile"

# A regular file of that name is the log, written from its start.
echo "an earlier run's log" >"$logfile"
start_program
window=$(wait_for_window vellumar 120) || fail "a regular file: the main window did not appear"
wait_for_log "Roads: 0 - Buildings: 0" 30 || fail "no statistics line in vellumar.log"
grep -q "an earlier run" "$logfile" && fail "the earlier log was not emptied"
close_and_expect_clean_exit "$window"
echo "the engine log is written to regular files only"
