#!/bin/sh
# Benchmark of source reading and scanning.
# Usage: bench/scanner/run.sh [build-dir] [megabytes [stage]]
# Builds the compiler's OPS and OPM libraries in build-dir (default build),
# links this bench against them and prints the time of each stage beside the
# time of merely reading the file. With a stage (read, text, get or scan) only
# that one runs, once; for instruction counts that a loaded machine does not
# disturb, run the printed binary under valgrind --tool=callgrind instead:
#   valgrind --tool=callgrind build/bench_scanner 10 scan
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
mb=${2:-10}
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target pelk_OPS pelk_OPM pelk_errors pelk_version -j2 >/dev/null
lib="$build/compiler"
out="$build/bench_scanner"
${CXX:-c++} -std=c++20 -O2 -Wall -Wextra -I"$root/compiler" "$here/bench_scanner.cpp" \
  "$lib/libpelk_OPS.a" "$lib/libpelk_OPM.a" "$lib/libpelk_errors.a" \
  $(test -f "$lib/libpelk_version.a" && echo "$lib/libpelk_version.a") -o "$out"
shift 2 2>/dev/null || shift $#
"$out" "$mb" "$@"
