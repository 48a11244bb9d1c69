#!/usr/bin/env bash
# Installs the Debian packages LUM needs to build and test, when they are missing.
#   scripts/deps.sh [further packages...]    (scripts/fuzz.sh adds clang and libFuzzer, scripts/build.sh clang
#                                            clang-14, scripts/lint.sh clang-format-14 and clang-tidy-14)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libexpat1-dev libjpeg62-turbo-dev libusb-1.0-0-dev
  # lupdate and lrelease, their CMake functions (Qt6LinguistTools), and Qt's own texts in other languages
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev umockdev libumockdev-dev gphoto2
  libjpeg-turbo-progs xvfb xauth
  dpkg-dev file desktop-file-utils appstream
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
