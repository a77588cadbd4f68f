#!/bin/sh
# GCBench on the pelk kernel and on the Boehm collector; prints time and peak
# memory of both and their ratios.  Installs libgc-dev when it is missing.
#   usage: bench/gc/run.sh [build-dir]     (default: build; needs its kernel built)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
lib="$build/stage/lib/libQuendaOberon.a"
[ -f "$lib" ] || { echo "no kernel at $lib: build the QuendaOberon target first" >&2; exit 1; }
if [ ! -f /usr/include/gc.h ]; then
  sudo=; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get install -y libgc-dev >/dev/null
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cc -O2 -I"$here/../../runtime" -I"$here" "$here/gcbench_pelk.c" "$lib" -o "$out/pelk"
cc -O2 -I"$here" "$here/gcbench_boehm.c" -lgc -o "$out/boehm"
p=$("$out/pelk"); echo "$p"
b=$("$out/boehm"); echo "$b"
echo "$p $b" | awk '{ if ($3 != $12) print "checksums differ"; printf "ratio pelk/boehm: time %.2f, peak memory %.2f\n", $5 / $14, $8 / $17 }'
