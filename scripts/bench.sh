#!/usr/bin/env bash
# Runs benchmarks of build/bench several times each and prints, for every line of their output,
# the minimum, median and maximum of each figure over the runs (scripts/bench_figures.py), with
# the exit status of every run. The model store's benchmark runs twice: its files on a memory file
# system (/dev/shm) and on disk (build/bench-disk).
#
# Usage: scripts/bench.sh [-n RUNS] [BENCH [ARGS...]]   (default: 3 runs of every benchmark)
#        CPU=3 scripts/bench.sh ...                       pins the runs to one core (taskset)
set -euo pipefail
# From a clean environment (scripts/clean-env.sh: the script runs again under it), CPU kept.
here=${BASH_SOURCE[0]%/*}
[[ "$here" != "${BASH_SOURCE[0]}" ]] || here=.
source "$here/clean-env.sh" CPU -- "$@"
cd "$here/.."
runs=3
if [ "${1:-}" = "-n" ]; then runs=$2; shift 2; fi
out=build/bench-runs
mkdir -p "$out" build/bench-disk
pin=()
[ -n "${CPU:-}" ] && pin=(taskset -c "$CPU")
export QT_QPA_PLATFORM=offscreen

# One benchmark RUNS times: label, TMPDIR, then the command.
measure() {
  local label=$1 tmp=$2; shift 2
  local files=() statuses=()
  for i in $(seq 1 "$runs"); do
    local f="$out/$(echo "$label" | tr ' /()' '____').$i.txt"
    set +e
    TMPDIR=$tmp "${pin[@]}" "$@" >"$f" 2>/dev/null
    statuses+=($?)
    set -e
    files+=("$f")
  done
  echo "## $label: $runs runs, exit status ${statuses[*]}"
  echo
  python3 -I -B scripts/bench_figures.py "${files[@]}"
  echo
}

benches=("$@")
if [ ${#benches[@]} -eq 0 ]; then
  for b in build/bench/bench_*; do
    if [ -f "$b" ] && [ -x "$b" ]; then benches+=("$(basename "$b")"); fi
  done
  for b in "${benches[@]}"; do
    case $b in
      bench_model) measure "bench_model (memory file system)" /dev/shm build/bench/bench_model
                   measure "bench_model (disk)" "$PWD/build/bench-disk" build/bench/bench_model ;;
      *) measure "$b" /dev/shm "build/bench/$b" ;;
    esac
  done
else
  b=$1; shift
  if [ "$b" = bench_model ]; then
    measure "bench_model (memory file system)" /dev/shm build/bench/bench_model "$@"
    measure "bench_model (disk)" "$PWD/build/bench-disk" build/bench/bench_model "$@"
  else
    measure "$b" /dev/shm "build/bench/$b" "$@"
  fi
fi
