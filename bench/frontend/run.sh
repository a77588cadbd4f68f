#!/bin/sh
# Benchmark of the front end: parsing, checking, layout and symbol files.
# Usage: bench/frontend/run.sh [build-dir [groups [runs]]]
#   e.g. bench/frontend/run.sh build-perf-rel 700 5
# Configures and builds pelk in build-dir (default build-bench-frontend, a
# Release build), writes a generated module of about 147 lines a group
# (default 700 groups, ~103,000 lines, 3.5 MB) and a client importing it into
# a temporary directory, and translates them with pelk -S -s. Prints for each
# case the best wall time of the runs (default 5), lines/s, MB/s and peak
# resident memory. "two big modules" translates the module and a copy under
# another name in one run: its peak should stay near one module's, since each
# module's table is released when the module closes.
# See README.md. For instruction counts, which a loaded machine does not disturb:
#   valgrind --tool=callgrind <build-dir>/stage/bin/pelk -S -s Big.Mod
# in a directory holding the output of bench/frontend/gen.py.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-bench-frontend}
groups=${2:-700}
runs=${3:-5}
case $build in /*) ;; *) build=$(pwd)/$build ;; esac

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target pelk -j2 >/dev/null
pelk="$build/stage/bin/pelk"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
python3 "$here/gen.py" "$work" "$groups" Big
python3 "$here/gen.py" "$work" "$groups" Big2
rm -f "$work/Big2Client.Mod"
cd "$work"

# One case: label, then pelk's arguments; "pre" is run before each run.
# Prints the best time, the figures for the input files and the peak RSS.
measure() {
  label=$1; pre=$2; shift 2
  files=$(for a in "$@"; do case $a in *.Mod) echo "$a" ;; esac; done)
  lines=$(cat $files | wc -l)
  bytes=$(cat $files | wc -c)
  best=""; peak=0
  i=0
  while [ $i -lt "$runs" ]; do
    eval "$pre"
    t0=$(date +%s%N)
    /usr/bin/time -f "%M" -o time.out "$pelk" -S -s "$@" >log.out 2>&1 ||
      { echo "pelk failed on $label:"; cat log.out; exit 1; }
    t1=$(date +%s%N)
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", (b - a) / 1e9 }')
    read -r m <time.out
    best=$(awk -v a="$t" -v b="$best" 'BEGIN { print (b == "" || a < b) ? a : b }')
    [ "$m" -gt "$peak" ] && peak=$m
    i=$((i + 1))
  done
  awk -v l="$label" -v t="$best" -v n="$lines" -v b="$bytes" -v m="$peak" 'BEGIN {
    s = t > 0 ? t : 0.0001
    printf "%-34s %8d lines %6.2f MB  %7.4f s  %9.0f lines/s  %6.2f MB/s  peak %6.1f MB\n",
      l, n, b / 1e6, t, n / s, b / 1e6 / s, m / 1024 }'
}

echo "pelk front end, $groups groups, best of $runs runs ($pelk)"
measure "big module, new symbol file" "rm -f Big.sym" Big.Mod
measure "big module, old symbol file" "" Big.Mod
measure "client importing it" "rm -f BigClient.sym" BigClient.Mod
measure "two big modules in one run" "rm -f Big.sym Big2.sym" Big.Mod Big2.Mod
