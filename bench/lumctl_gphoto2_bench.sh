#!/usr/bin/env bash
# lumctl against gphoto2, a PTP client of its own, on the same emulated USB camera, whole processes:
#   `lumctl shoot` against `gphoto2 --capture-image-and-download`, from start to the picture's file written;
#   `lumctl get` (every property with its value) against `gphoto2 --list-all-config`.
# Once for a PowerShot (the SX100 IS) and once for the camera of standard PTP capture (the Nikon Coolpix
# 3700), each in an emulator of its own. The four commands alternate, so all see the same state of the
# machine; each run is checked (a picture written, a list printed) so that a failure is never timed as a
# fast run. Medians, worst runs and the ratios lumctl / gphoto2 of the medians are printed. gphoto2's capture
# time is its whole run as a user sees it, with the time it goes on listening for the camera's events after
# the download.
#
#   bench/lumctl_gphoto2_bench.sh [build dir] [runs]      defaults: build, 15
# Ends with 77 when gphoto2 or the USB camera emulator is missing. Inside the emulator it runs again as
#   lumctl_gphoto2_bench.sh --inside LUMCTL RUNS WORK_FOLDER
set -euo pipefail

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
worst() { sort -n | tail -1; }
fail() {
  echo "lumctl_gphoto2_bench: $*" >&2
  exit 1
}

# Milliseconds the command takes, whole process, its standard output into the file $1; the run fails when
# the command does.
elapsed() {
  local output="$1" start end
  shift
  start=$(date +%s%N)
  "$@" > "$output" 2> "$output.err" || fail "$* failed: $(cat "$output.err")"
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))e-3 | awk '{ printf "%.1f\n", $1 }'
}

if [ "${1:-}" = "--inside" ]; then
  lumctl="$2" runs="$3" work="$4"
  mkdir -p "$work/gphoto2" "$work/lumctl"
  for run in $(seq "$runs"); do
    elapsed "$work/out" gphoto2 --capture-image-and-download --filename "$work/gphoto2/shot$run.%C" >> "$work/gp-shoot"
    picture="$(ls "$work/gphoto2/shot$run".* 2>/dev/null || true)"
    [ -n "$picture" ] && [ -s "$picture" ] || fail "gphoto2 wrote no picture in run $run: $(cat "$work/out")"

    elapsed "$work/out" "$lumctl" --home "$work/lum" shoot --folder "$work/lumctl" >> "$work/lum-shoot"
    picture="$(cat "$work/out")"
    [ -n "$picture" ] && [ -s "$picture" ] || fail "lumctl shoot wrote no picture in run $run"

    elapsed "$work/out" gphoto2 --list-all-config >> "$work/gp-get"
    grep -q '^Current: ' "$work/out" || fail "gphoto2 --list-all-config printed no value in run $run"

    elapsed "$work/out" "$lumctl" --home "$work/lum" get >> "$work/lum-get"
    grep -q $'^0x[0-9A-F]\+\t' "$work/out" || fail "lumctl get printed no property in run $run"
  done
  [ "$(ls "$work/lumctl" | wc -l)" -eq "$runs" ] || fail "lumctl shoot did not write a picture of its own each run"
  exit 0
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
runs="${2:-15}"
lumctl="$build/bin/lumctl"
emulator="$build/bin/lum-usb-camera"
[ -x "$lumctl" ] || { echo "no lumctl at $lumctl; build it first (ninja -C $build lumctl)" >&2; exit 2; }
command -v gphoto2 > /dev/null || { echo "gphoto2 is not installed: skipped"; exit 77; }
[ -x "$emulator" ] || { echo "no USB camera emulator at $emulator (this build has no umockdev): skipped"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The camera on emulated USB only, and gphoto2 away from the user's settings.
export LUM_VIRTUAL_CAMERAS=
export HOME="$work/home"
mkdir -p "$HOME"

line() {  # what, file of milliseconds
  printf "  %-44s median %8.1f ms, worst %8.1f ms   (all: %s)\n" "$1" "$(median < "$2")" "$(worst < "$2")" \
    "$(sort -n "$2" | tr '\n' ' ')"
}

echo "runs: $runs, each command alternating with the others"
for camera in "0:Canon PowerShot SX100 IS" "standard:Nikon Coolpix 3700 (standard PTP capture)"; do
  model="${camera%%:*}" name="${camera#*:}"
  kind="$work/$model"
  mkdir -p "$kind"
  "$emulator" -n 1 --model "$model" -- "$0" --inside "$lumctl" "$runs" "$kind" ||
    fail "the run with the emulated $name failed"
  echo "$name, emulated USB:"
  line "lumctl shoot" "$kind/lum-shoot"
  line "gphoto2 --capture-image-and-download" "$kind/gp-shoot"
  line "lumctl get (every property)" "$kind/lum-get"
  line "gphoto2 --list-all-config" "$kind/gp-get"
  awk -v s="$(median < "$kind/lum-shoot")" -v gs="$(median < "$kind/gp-shoot")" \
      -v g="$(median < "$kind/lum-get")" -v gg="$(median < "$kind/gp-get")" 'BEGIN {
    printf "  ratio lumctl shoot / gphoto2 --capture-image-and-download: %.2f (goal 0.8 or less)\n", s / gs
    printf "  ratio lumctl get / gphoto2 --list-all-config: %.2f (goal 0.5 or less)\n", g / gg
  }'
done
