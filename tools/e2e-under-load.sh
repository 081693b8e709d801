#!/usr/bin/env bash
# Runs the end-to-end tests (CTest label e2e) again and again under CPU load,
# to show that they wait on the program and never on the clock: one busy
# process per core, started here and stopped when the script ends, and then
# prints per test how many runs passed and failed.
#
#   bash tools/e2e-under-load.sh [RUNS [INSTANCES]]
#
# RUNS (20 by default) runs of the label, shared among INSTANCES (1 by
# default) that run side by side, each on an X server of its own: more
# instances finish sooner and load the machine harder still. The build is
# BUILD_DIR (build by default), built beforehand. The output of failed runs is
# kept in BUILD_DIR/e2e-under-load/.
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
instances=${2:-1}
build=${BUILD_DIR:-build}
out="$build/e2e-under-load"
[ -f "$build/CTestTestfile.cmake" ] || { echo "no build in $build: build it first" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out"

load=()
instance_jobs=()
servers=()
stop()
{
  local p
  for p in "${instance_jobs[@]}" "${load[@]}" "${servers[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap stop EXIT
trap 'exit 130' INT TERM

for _ in $(seq "$(nproc)"); do
  (while :; do :; done) &
  load+=($!)
done

# A display number no X server holds now.
free_display()
{
  local n=$1
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  echo "$n"
}

# Starts an X server on display :$1 and waits until it answers.
start_server()
{
  Xvfb ":$1" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  servers+=($!)
  local deadline=$((SECONDS + 60))
  until DISPLAY=":$1" xdpyinfo >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || { echo "the X server :$1 did not start" >&2; exit 2; }
    sleep 0.2
  done
}

# Instance $1 runs the label $2 times on display :$3; one result line per
# test and run: "test Passed|Failed seconds".
run_instance()
{
  local instance=$1 count=$2 display=$3 run log
  for run in $(seq "$count"); do
    log="$out/instance$instance-run$run.log"
    DISPLAY=":$display" VELLUMAR_TEST_KEEP="$out/instance$instance-run$run" ctest --test-dir "$build" -L e2e --output-on-failure >"$log" 2>&1
    sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) \.*[ *]*\([A-Za-z]*\).* \([0-9.]*\) sec$/\1 \2 \3/p' "$log" \
      >>"$out/results"
    grep -q "100% tests passed" "$log" && rm -f "$log"
  done
}

started=$SECONDS
base=150
touch "$out/results"
for instance in $(seq "$instances"); do
  display=$(free_display "$base")
  base=$((display + 1))
  start_server "$display"
  share=$((runs / instances + (instance <= runs % instances ? 1 : 0)))
  run_instance "$instance" "$share" "$display" &
  instance_jobs+=($!)
done
wait "${instance_jobs[@]}"

echo "e2e label: $runs runs in $instances instance(s), $(nproc) busy processes, $(((SECONDS - started) / 60)) min"
printf "%-28s %6s %6s %6s %9s\n" test runs passed failed "longest s"
awk '{ runs[$1]++; if ($2 == "Passed") passed[$1]++; else failed[$1]++; if ($3 > longest[$1]) longest[$1] = $3 }
  END { for (t in runs) printf "%-28s %6d %6d %6d %9.1f\n", t, runs[t], passed[t], failed[t], longest[t] }' \
  "$out/results" | sort
failures=$(awk '$2 != "Passed"' "$out/results" | wc -l)
[ "$failures" -eq 0 ] || echo "logs of the failed runs: $out"
[ "$failures" -eq 0 ]
