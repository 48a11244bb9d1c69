#!/usr/bin/env bash
# Runs a command beside emulated PowerShot cameras on USB (umockdev): LUM, a test program or any libusb
# program finds them as real USB cameras.
#   scripts/usb-camera.sh [-n N] [--model INDEX|--no-remote-control] -- COMMAND [ARGS...]
# e.g.  scripts/usb-camera.sh -n 2 -- build/bin/LUM
# While COMMAND runs, LUM_USB_CAMERA_CONTROL names the emulator's control socket; from another shell:
#   build/bin/lum-usb-camera --control SOCKET list | unplug PORT | replug PORT | plug | ...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/deps.sh"
dir="$("$root/scripts/build.sh" normal lum-usb-camera | tail -n 1)"
exec "$dir/bin/lum-usb-camera" "$@"
