#!/usr/bin/env bash
# Peak resident memory of LUM started over hostile files, against a normal start in the same run.
#
# Every seed and reproducer of the fuzz corpora for the files LUM reads from its program folder (the
# automatic profile Авто.lmp, config.ini, props.xml) is put in a fresh program folder, one at a time, and LUM
# runs with one virtual camera, live view on, for a moment (offscreen platform). The figure is the largest
# peak resident set over all of them, and its ratio to the peak of a start with an empty program folder.
#
#   bench/hostile_files_memory_bench.sh [build dir] [seconds]      defaults: build, 2
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
seconds="${2:-2}"
lum="$build/bin/LUM"
[ -x "$lum" ] || { echo "no LUM at $lum; build it first (ninja -C $build LUM)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs GNU time (Debian: apt-get install time)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" LUM_VIRTUAL_CAMERAS=
mkdir -p "$work/runtime"

# Peak resident set in KiB of one run over a program folder.
peak() {
  /usr/bin/time -f '%M' -o "$work/peak" "$lum" --home "$1" --virtual-camera --bench-live-seconds "$seconds" \
    >/dev/null 2>&1 || true
  tail -n 1 "$work/peak"
}

normal=0
for run in 1 2 3; do
  mkdir -p "$work/normal-$run"
  kib="$(peak "$work/normal-$run")"
  [ "$kib" -gt "$normal" ] && normal="$kib"
done

worst=0
worst_file=""
count=0
for pair in "profile:Авто.lmp" "config:config.ini" "definitions:props.xml"; do
  corpus="${pair%%:*}"
  name="${pair#*:}"
  for file in "$root/fuzz/corpus/$corpus"/*; do
    [ -f "$file" ] || continue
    home="$work/home-$count"
    mkdir -p "$home"
    cp "$file" "$home/$name"
    kib="$(peak "$home")"
    count=$((count + 1))
    if [ "$kib" -gt "$worst" ]; then
      worst="$kib"
      worst_file="$corpus/$(basename "$file")"
    fi
    rm -rf "$home"
  done
done

echo "hostile files: $count (profile, config.ini and props.xml corpora)"
echo "normal start, largest peak of 3: $normal KiB"
echo "largest peak over the hostile files: $worst KiB ($worst_file)"
awk -v a="$worst" -v b="$normal" 'BEGIN { printf "ratio hostile / normal: %.2f (goal: under 2)\n", a / b }'
