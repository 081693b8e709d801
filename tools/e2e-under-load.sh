#!/usr/bin/env bash
# Runs the end-to-end tests (CTest label e2e) again and again under load, to
# show that they wait on the program and never on the clock, and prints per
# test how many runs passed and failed. The load is what the test command puts
# beside them and more: one busy process per core, and a second copy of the
# project compiling (the sanitizer build, cleaned and built again and again,
# with a job per core), all started here and stopped when the script ends.
#
#   bash tools/e2e-under-load.sh [RUNS [INSTANCES [STALLED_RUNS]]]
#
# RUNS (20 by default) runs of the label, then STALLED_RUNS (5 by default)
# runs in stall mode (VELLUMAR_TEST_STALL, see tests/program/common.bash:
# every input reaches a stopped program), shared among INSTANCES (1 by
# default) that run side by side, each on an X server of its own: more
# instances finish sooner and load the machine harder still. The build is
# BUILD_DIR (build by default), built beforehand. The output of failed runs,
# with what the tests keep of a failure, is kept in BUILD_DIR/e2e-under-load/.
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
instances=${2:-1}
stalled_runs=${3:-5}
build=${BUILD_DIR:-build}
[ -f "$build/CTestTestfile.cmake" ] || { echo "no build in $build: build it first" >&2; exit 2; }
# Absolute: the tests run in the build folder and keep their failures here.
out=$(realpath -m "$build/e2e-under-load")
rm -rf "$out"
mkdir -p "$out"

load=()
instance_jobs=()
servers=()
build_load=""
stop()
{
  local p
  # The instances and the build load are process groups of their own: their
  # tests, programs and compilers go with them.
  for p in "${instance_jobs[@]}" $build_load; do kill -- "-$p" 2>/dev/null; done
  for p in "${load[@]}" "${servers[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap stop EXIT
trap 'exit 130' INT TERM

for _ in $(seq "$(nproc)"); do
  (while :; do :; done) &
  load+=($!)
done

# The sanitizer build of tools/test.sh, in a folder of its own, compiled from
# clean until the script ends; each build that ends well is counted.
configured=0
cmake -G Ninja -S . -B "$out/load-build" -DCMAKE_BUILD_TYPE=Debug -DVELLUMAR_SANITIZE=ON -DVELLUMAR_BENCH=OFF \
  >"$out/load-build.log" 2>&1 || configured=$?
[ "$configured" -eq 0 ] || { echo "the build load could not be configured: $out/load-build.log" >&2; exit 2; }
setsid bash -c 'while cmake --build "$1" --clean-first -j"$(nproc)" >>"$1.log" 2>&1; do echo >>"$1.count"; done' \
  build-load "$out/load-build" &
build_load=$!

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

# Runs the label once on display :$1, in stall mode when $3 is "stall"; $2
# names the run. One result line per test: "test[ (stall)] Passed|Failed
# seconds". A run in which CTest ran no test, or failed without a failed
# test to show for it, is a failed run of its own: "ctest[ (stall)] Failed 0".
run_label()
{
  local display=$1 name=$2 mode=$3 log="$out/$2.log" stall="" suffix="" status=0 lines
  [ "$mode" = stall ] && stall=1 suffix=" (stall)"
  DISPLAY=":$display" VELLUMAR_TEST_STALL="$stall" VELLUMAR_TEST_KEEP="$out/$name" \
    ctest --test-dir "$build" -L e2e --no-tests=error --output-on-failure >"$log" 2>&1 || status=$?
  lines=$(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) \.*[ *]*\([A-Za-z]*\).* \([0-9.]*\) sec$/\1 \2 \3/p' "$log" |
    awk -v suffix="$suffix" '{ print $1 suffix, $2, $3 }')
  [ -n "$lines" ] && echo "$lines" >>"$out/results"
  if [ -z "$lines" ] || { [ "$status" -ne 0 ] && ! grep -qv " Passed " <<<"$lines"; }; then
    echo "ctest$suffix Failed 0" >>"$out/results"
    return
  fi
  [ "$status" -eq 0 ] && rm -f "$log"
}

# Instance $1 runs the label $2 times, then $3 times in stall mode, on
# display :$4.
run_instance()
{
  local instance=$1 count=$2 stalled=$3 display=$4 run
  for run in $(seq "$count"); do run_label "$display" "instance$instance-run$run" normal; done
  for run in $(seq "$stalled"); do run_label "$display" "instance$instance-stall$run" stall; done
}

# The share of instance $1 in $2 runs.
share() { echo $(($2 / instances + ($1 <= $2 % instances ? 1 : 0))); }

started=$SECONDS
base=150
touch "$out/results"
for instance in $(seq "$instances"); do
  display=$(free_display "$base")
  base=$((display + 1))
  start_server "$display"
  # Job control puts the instance in a process group of its own.
  set -m
  run_instance "$instance" "$(share "$instance" "$runs")" "$(share "$instance" "$stalled_runs")" "$display" &
  instance_jobs+=($!)
  set +m
done
wait "${instance_jobs[@]}"

builds=0
[ -f "$out/load-build.count" ] && builds=$(wc -l <"$out/load-build.count")
echo "e2e label: $runs runs and $stalled_runs in stall mode, in $instances instance(s), beside" \
  "$(nproc) busy processes and a build of $(nproc) jobs ($builds builds ended); $(((SECONDS - started) / 60)) min"
kill -0 "$build_load" 2>/dev/null || echo "the build load stopped early: $out/load-build.log"
printf "%-36s %6s %6s %6s %9s\n" test runs passed failed "longest s"
awk '{ test = $1; for (i = 2; i < NF - 1; ++i) test = test " " $i
       runs[test]++; if ($(NF - 1) == "Passed") passed[test]++; else failed[test]++
       if ($NF > longest[test]) longest[test] = $NF }
  END { for (t in runs) printf "%-36s %6d %6d %6d %9.1f\n", t, runs[t], passed[t], failed[t], longest[t] }' \
  "$out/results" | sort
failures=$(awk '$(NF - 1) != "Passed"' "$out/results" | wc -l)
[ -s "$out/results" ] || { echo "no run of the label ran a test"; failures=1; }
[ "$failures" -eq 0 ] || echo "logs of the failed runs: $out"
[ "$failures" -eq 0 ]
