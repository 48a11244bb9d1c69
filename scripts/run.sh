#!/usr/bin/env bash
# Installs what is missing, builds and starts LUM with a virtual camera.
# Until the program exists this runs the SDK's demo: it lists the virtual cameras and takes one picture.
#   scripts/run.sh [arguments for the program]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/deps.sh"
dir="$("$root/scripts/build.sh" normal | tail -n 1)"

if [ -x "$dir/bin/LUM" ]; then
  exec "$dir/bin/LUM" --virtual-camera "$@"
fi
mkdir -p "$root/out"
LUM_VIRTUAL_CAMERAS="${LUM_VIRTUAL_CAMERAS:-1}" exec "$dir/bin/lum-sdk-demo" "${1:-$root/out/demo.jpg}"
