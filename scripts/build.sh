#!/usr/bin/env bash
# Configures and builds one flavour of the tree: normal (default), asan (AddressSanitizer + UBSan), tsan, or
# clang (clang-14 with its Thread Safety Analysis of the lock annotations, warnings as errors).
#   scripts/build.sh [normal|asan|tsan|clang] [ninja targets...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
flavour="${1:-normal}"
shift || true

extra=()
case "$flavour" in
  normal) dir="$root/build"; sanitize=""; werror=ON ;;
  asan) dir="$root/build-asan"; sanitize="address"; werror=OFF ;;
  tsan) dir="$root/build-tsan"; sanitize="thread"; werror=OFF ;;
  clang)
    dir="$root/build-clang"; sanitize=""; werror=ON
    extra=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DLUM_THREAD_SAFETY=ON) ;;
  *) echo "unknown build flavour: $flavour (normal, asan, tsan or clang)" >&2; exit 2 ;;
esac
# The clang build needs a compiler the other flavours do not: installed when missing.
if [ "$flavour" = clang ]; then "$root/scripts/deps.sh" clang-14 >&2; fi

cmake -S "$root" -B "$dir" -G Ninja -DLUM_SANITIZE="$sanitize" -DLUM_WERROR="$werror" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${extra[@]}" >/dev/null
ninja -C "$dir" "$@" >&2
echo "$dir"
