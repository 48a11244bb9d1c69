#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite.
#   scripts/test.sh            normal build
#   scripts/test.sh asan|tsan  the same suite under the sanitizers
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
flavour="${1:-normal}"

"$root/scripts/deps.sh"
dir="$("$root/scripts/build.sh" "$flavour" | tail -n 1)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
# The USB runs (tests named usb.*) preload umockdev's library: their programs restart themselves with it
# and add verify_asan_link_order=0 (the preload comes before the ASan runtime) and, for ThreadSanitizer,
# ignore_noninstrumented_modules=1 (umockdev's and GLib's threads lock with code TSan cannot see).
# Every test works in its own temporary folders; nothing touches the user's files.
export XDG_RUNTIME_DIR="$(mktemp -d)"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
