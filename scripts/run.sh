#!/usr/bin/env bash
# Installs what is missing, builds and starts LUM with a virtual camera.
# Without a display (no DISPLAY or WAYLAND_DISPLAY) LUM cannot show its windows: the script says so and
# takes a screenshot of LUM under a virtual X server instead, then prints where the picture is.
# LUM keeps its program folder (config.ini, the log, props.xml, Profiles) in the XDG data folder, as an
# installed LUM does, so a rebuild or a clean of the build tree loses none of it; LUM_HOME or --home DIR
# (which wins over LUM_HOME) chooses another.
#   scripts/run.sh [arguments for LUM]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ -z "${LUM_HOME:-}" ]; then
  # The folder LUM itself takes when installed: $XDG_DATA_HOME (an absolute path) or ~/.local/share, then lum.
  data="${XDG_DATA_HOME:-}"
  [[ "$data" == /* ]] || data="${HOME:+$HOME/.local/share}"
  if [ -n "$data" ]; then export LUM_HOME="$data/lum"; fi
fi

"$root/scripts/deps.sh"
dir="$("$root/scripts/build.sh" normal LUM | tail -n 1)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display here (DISPLAY and WAYLAND_DISPLAY are not set), so LUM cannot open its windows."
  echo "Instead, LUM runs once with a virtual camera under a virtual X server and takes a screenshot."
  picture="$("$root/scripts/screenshot.sh" "$root/out/screenshot.png" | tail -n 1)"
  echo "The picture of LUM's windows is at: $picture"
  exit 0
fi
exec "$dir/bin/LUM" --virtual-camera "$@"
