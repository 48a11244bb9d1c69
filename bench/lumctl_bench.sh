#!/usr/bin/env bash
# lumctl in a one-shot script: the whole process of `lumctl shoot` with one virtual camera, from start to
# the picture's file written, against `lumctl list` (start-up, camera library and device list alone) and
# `lumctl get 0xD02A` (the same with the camera connected and one property read). The three alternate, so
# all see the same state of the machine; medians of the runs and their ratios are printed.
#
#   bench/lumctl_bench.sh [build dir] [runs]      defaults: build, 15
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
runs="${2:-15}"
lumctl="$build/bin/lumctl"
[ -x "$lumctl" ] || { echo "no lumctl at $lumctl; build it first (ninja -C $build lumctl)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LUM_USB=0 LUM_VIRTUAL_CAMERAS=

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Milliseconds the command takes, whole process; the run fails when the command does.
elapsed() {
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))e-3 | awk '{ printf "%.1f\n", $1 }'
}

: > "$work/list"; : > "$work/get"; : > "$work/shoot"
for run in $(seq "$runs"); do
  home="$work/home"
  elapsed "$lumctl" --home "$home" --virtual-camera list >> "$work/list"
  elapsed "$lumctl" --home "$home" --virtual-camera get 0xD02A >> "$work/get"
  elapsed "$lumctl" --home "$home" --virtual-camera shoot --folder "$work/pictures" >> "$work/shoot"
done
[ "$(ls "$work/pictures" | wc -l)" -eq "$runs" ] || { echo "not every shoot wrote its picture" >&2; exit 1; }
list="$(median < "$work/list")"
get="$(median < "$work/get")"
shoot="$(median < "$work/shoot")"
echo "runs: $runs"
echo "lumctl list, median:        $list ms   (all: $(sort -n "$work/list" | tr '\n' ' '))"
echo "lumctl get 0xD02A, median:  $get ms   (all: $(sort -n "$work/get" | tr '\n' ' '))"
echo "lumctl shoot, median:       $shoot ms   (all: $(sort -n "$work/shoot" | tr '\n' ' '))"
awk -v s="$shoot" -v l="$list" -v g="$get" 'BEGIN {
  printf "ratio shoot / list: %.2f\n", s / l
  printf "ratio shoot / get (connected, one property): %.2f\n", s / g
}'
