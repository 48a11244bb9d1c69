#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo file that the installation carries pass their validators
# (desktop-file-utils, appstream; offline: the screenshot URL is checked for its form, not fetched).
#   desktop_files_test.sh FOLDER    (the build tree's desktop folder)
# Ends with 77 (skipped) when a validator is not installed.
set -euo pipefail
folder="$1"
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
entries=("$folder"/*.desktop)
metainfo=("$folder"/*.metainfo.xml)
[ -f "${entries[0]}" ] && [ -f "${metainfo[0]}" ] || { echo "FAIL: no desktop entry or metainfo in $folder" >&2; exit 1; }
# desktop-file-validate prints hints and warnings but fails only on errors: any output counts.
report="$(desktop-file-validate "${entries[@]}" 2>&1)" || { echo "$report" >&2; exit 1; }
[ -z "$report" ] || { echo "FAIL: desktop-file-validate: $report" >&2; exit 1; }
appstreamcli validate --no-net --strict --pedantic "${metainfo[@]}"
