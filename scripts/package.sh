#!/usr/bin/env bash
# Installs what is missing, builds LUM (release, without tests and benchmarks) and makes its Debian package
# with CPack. Prints the package's path last, e.g. out/lum_0.1.0_amd64.deb; install it with
#   sudo apt install ./out/lum_*.deb
#   scripts/package.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/build-package"
out="$root/out"

"$root/scripts/deps.sh"  # with dpkg-dev (dpkg-shlibdeps) and file, which CPack needs for the dependencies

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUM_BUILD_TESTS=OFF -DLUM_BUILD_BENCH=OFF \
  -DLUM_SANITIZE= -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
ninja -C "$dir" lum_installed >&2
mkdir -p "$out"
cpack --config "$dir/CPackConfig.cmake" -B "$dir/package" >&2
package="$(ls -t "$dir"/package/lum_*.deb | head -n 1)"
cp "$package" "$out/"
echo "$out/$(basename "$package")"
