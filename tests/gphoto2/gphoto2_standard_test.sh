#!/usr/bin/env bash
# gphoto2, a PTP client of its own, drives the emulated camera of standard PTP capture (the Nikon Coolpix
# 3700) as it drives the real one: it finds the camera by its USB ids, prints its summary and its
# configuration, sets the image size and the focal length and reads them back in the next session, and
# captures through InitiateCapture a picture that downloads whole, at the size it set.
#   gphoto2_standard_test.sh LUM_USB_CAMERA
# Ends with 77 (skipped) when gphoto2 is not installed. Inside the emulator it runs again as
#   gphoto2_standard_test.sh --inside LUM_USB_CAMERA WORK_FOLDER
set -uo pipefail
. "$(dirname "$0")/gphoto2_lib.sh"

if [ "${1:-}" = "--inside" ]; then
  emulator="$2" work="$3"
  cd "$work" || fail "no work folder $work"

  # libgphoto2's table knows the camera by its USB ids.
  run --auto-detect
  expect "^Nikon Coolpix 3700 \(PTP mode\) +usb:" "--auto-detect names the camera"
  run --summary
  expect "^Model: E3700\$" "--summary names the model"
  expect "^Vendor Extension ID: 0xa " "--summary gives Nikon's vendor extension"
  expect "Generic Image Capture" "--summary sees InitiateCapture"
  expect "^Image Size\(0x5003\):\(readwrite\) \(type=0xffff\) Enumeration" "--summary describes the image size"
  expect "^Property 0xd001: error 200a on query" "--summary meets the property the camera never describes"
  run --list-config
  expect "^/main/imgsettings/imagesize\$" "--list-config offers the image size"
  expect "^/main/capturesettings/focallength\$" "--list-config offers the focal length"

  # Set in one session, read back in the next: the camera keeps them. gphoto2 writes the enumerated focal
  # length nearest to the one asked for: 48.4 mm for 50.
  run --set-config imagesize=1024x768 --set-config focallength=50
  run --get-config imagesize --get-config focallength
  expect "^Current: 1024x768\$" "--set-config imagesize"
  expect "^Current: 48\.4\$" "--set-config focallength"

  run --capture-image-and-download --filename "$work/shot.jpg"
  [ -s "$work/shot.jpg" ] || fail "--capture-image-and-download saved no shot.jpg:"$'\n'"$out"
  answer="$("$emulator" --control "$LUM_USB_CAMERA_CONTROL" picture 1 "$work/camera.jpg")" ||
    fail "the emulator gives no picture: $answer"
  cmp -s "$work/shot.jpg" "$work/camera.jpg" || fail "the downloaded picture is not the camera's ($answer)"
  size="$(jpeg_size "$work/shot.jpg")"
  [ "$size" = 1024x768 ] || fail "shot.jpg is a picture of ${size:-no size}, not of the image size set"
  exit 0
fi

emulator="$1"
command -v gphoto2 >/dev/null || { echo "gphoto2 is not installed: skipped"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Away from the user's gphoto2 settings.
export HOME="$work"
"$emulator" -n 1 --model standard -- "$0" --inside "$emulator" "$work"
