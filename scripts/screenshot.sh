#!/usr/bin/env bash
# Takes the README's picture: LUM with one virtual camera under a virtual X server (Xvfb), the main window
# with the live image beside the settings window, saved by LUM itself as one PNG.
#   scripts/screenshot.sh [picture.png]     default: docs/screenshot.png
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/docs/screenshot.png}")"

"$root/scripts/deps.sh"
dir="$("$root/scripts/build.sh" normal LUM | tail -n 1)"

# A program folder of its own, so the picture never depends on the user's settings or profiles.
home="$(mktemp -d)"
runtime="$(mktemp -d)"
trap 'rm -rf "$home" "$runtime"' EXIT
mkdir -p "$(dirname "$out")"

XDG_RUNTIME_DIR="$runtime" LUM_VIRTUAL_CAMERAS= QT_QPA_PLATFORM=xcb \
  timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" \
  "$dir/bin/LUM" --home "$home" --virtual-camera --screenshot "$out"
echo "$out"
