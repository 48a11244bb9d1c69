#!/usr/bin/env bash
# gphoto2, a PTP client of its own, drives an emulated USB camera as it drives a real PowerShot: it finds
# the camera, prints its summary, captures and downloads a JPEG, lists and deletes the pictures on its card,
# and reads and sets its white balance and zoom.
#   gphoto2_test.sh LUM_USB_CAMERA MODEL_INDEX "MODEL NAME"
# Ends with 77 (skipped) when gphoto2 is not installed. Inside the emulator it runs again as
#   gphoto2_test.sh --inside "MODEL NAME" WORK_FOLDER
set -uo pipefail
. "$(dirname "$0")/gphoto2_lib.sh"

if [ "${1:-}" = "--inside" ]; then
  name="$2" work="$3"
  cd "$work" || fail "no work folder $work"
  store=/store_00010001

  run --auto-detect
  expect "${name#Canon }.*usb:" "--auto-detect lists the camera"
  run --summary
  expect "^Model: ${name}\$" "--summary names the model"

  run --capture-image-and-download --filename "$work/shot.%C"
  [ -s "$work/shot.jpg" ] || fail "--capture-image-and-download saved no shot.jpg:"$'\n'"$out"
  [ "$(od -An -tx1 -N2 "$work/shot.jpg" | tr -d ' ')" = "ffd8" ] || fail "shot.jpg is no JPEG"
  # The camera's Exif arrives with the picture: its APP1 segment right after the start of image.
  [ "$(od -An -tx1 -j2 -N2 "$work/shot.jpg" | tr -d ' ')$(od -An -c -j6 -N4 "$work/shot.jpg" | tr -d ' ')" = "ffe1Exif" ] ||
    fail "shot.jpg has no Exif segment after its start of image"

  # The card keeps the picture: its pictures lie at its root, not in DCIM folders, so gphoto2 takes it for
  # one in the camera's memory and deletes it only from its own list.
  run --delete-all-files --folder "$store"
  run --capture-image
  run --capture-image
  run --list-files --folder "$store"
  expect "There are 2 files in folder '$store'" "--list-files after two captures"
  expect "#2 +IMG_[0-9]{4}\.JPG .* image/jpeg" "--list-files names the second picture"
  run --delete-file 1 --folder "$store"
  run --list-files --folder "$store"
  expect "There is 1 file in folder '$store'" "--delete-file leaves one picture"
  run --delete-all-files --folder "$store"
  run --list-files --folder "$store"
  expect "There is no file in folder '$store'" "--delete-all-files empties the card"

  # Set in one session, read back in the next: the camera keeps them.
  run --set-config capture=1 --set-config whitebalance=1 --set-config zoom=1
  run --set-config capture=1 --get-config whitebalance --get-config zoom
  expect "^Current: Daylight\$" "--set-config whitebalance=1"
  expect "^Current: 1\$" "--set-config zoom=1"
  expect "^Top: [1-9][0-9]*\$" "--get-config zoom shows the zoom range"
  exit 0
fi

emulator="$1" index="$2" name="$3"
command -v gphoto2 >/dev/null || { echo "gphoto2 is not installed: skipped"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Away from the user's gphoto2 settings.
export HOME="$work"
"$emulator" -n 1 --model "$index" -- "$0" --inside "$name" "$work"
