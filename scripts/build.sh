#!/usr/bin/env bash
# Configures and builds one flavour of the tree: normal (default), asan (AddressSanitizer + UBSan) or tsan.
#   scripts/build.sh [normal|asan|tsan] [ninja targets...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
flavour="${1:-normal}"
shift || true

case "$flavour" in
  normal) dir="$root/build"; sanitize=""; werror=ON ;;
  asan) dir="$root/build-asan"; sanitize="address"; werror=OFF ;;
  tsan) dir="$root/build-tsan"; sanitize="thread"; werror=OFF ;;
  *) echo "unknown build flavour: $flavour (normal, asan or tsan)" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$dir" -G Ninja -DLUM_SANITIZE="$sanitize" -DLUM_WERROR="$werror" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$dir" "$@" >&2
echo "$dir"
