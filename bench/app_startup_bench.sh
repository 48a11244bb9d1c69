#!/usr/bin/env bash
# LUM's start-up and live-view figures, on the offscreen platform (no display needed).
#
# 1. Time from process start to the first painted live-view frame with one virtual camera, against the
#    time a bare window of the same size takes to its first paint in the same executable: the median of
#    several runs of each, and their ratio.
# 2. CPU of the whole program while live view runs at the virtual camera's frame rate, with the painted
#    frame rate beside the camera's.
#
#   bench/app_startup_bench.sh [build dir] [runs]      defaults: build-app, 9
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build-app}")"
runs="${2:-9}"
lum="$build/bin/LUM"
[ -x "$lum" ] || { echo "no LUM at $lum; build it first (ninja -C $build LUM)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" LUM_VIRTUAL_CAMERAS=
mkdir -p "$work/runtime"

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > "$work/first"
: > "$work/bare"
# The two kinds alternate, so both see the same state of the machine.
for run in $(seq "$runs"); do
  home="$work/home-$run"
  "$lum" --bench-bare-window "$(date +%s%N)" 2>/dev/null | awk '/^bare-window-ms/ { print $2 }' >> "$work/bare"
  "$lum" --home "$home" --virtual-camera --bench-first-frame "$(date +%s%N)" 2>/dev/null |
    awk '/^first-frame-ms/ { print $2 }' >> "$work/first"
done
first="$(median < "$work/first")"
bare="$(median < "$work/bare")"
echo "runs: $runs"
echo "start to first painted live-view frame, median: $first ms   (all: $(sort -n "$work/first" | tr '\n' ' '))"
echo "start to first paint of a bare window, median:  $bare ms   (all: $(sort -n "$work/bare" | tr '\n' ' '))"
awk -v a="$first" -v b="$bare" 'BEGIN { printf "ratio first frame / bare window: %.2f\n", a / b }'

seconds=10
echo
echo "live view for $seconds s with one virtual camera (15 frames per second):"
"$lum" --home "$work/home-live" --virtual-camera --bench-live-seconds "$seconds" 2>/dev/null
