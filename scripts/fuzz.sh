#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (AddressSanitizer + UBSan) in build-fuzz/ and runs them.
#   scripts/fuzz.sh                      every target, 60 seconds each
#   scripts/fuzz.sh TARGET [SECONDS]     one target (a name under fuzz/targets/, or "all")
#   scripts/fuzz.sh TARGET SECONDS -- -runs=10000000    further options go to libFuzzer
# The tree's seeds (fuzz/corpus/TARGET/) are only read; what libFuzzer finds goes to build-fuzz/corpus/TARGET/.
# A crash leaves its input in build-fuzz/artifacts/TARGET/: once mended, add it to fuzz/corpus/TARGET/ as a
# reproducer, so that every build replays it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:-all}"
seconds="${2:-60}"
shift $(( $# < 2 ? $# : 2 ))
[ "${1:-}" = "--" ] && shift
extra=("$@")

"$root/scripts/deps.sh" clang-14 libfuzzer-14-dev
dir="$root/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUM_SANITIZE=address -DLUM_FUZZ=ON -DLUM_BUILD_TESTS=OFF -DLUM_BUILD_BENCH=OFF >/dev/null

if [ "$target" = all ]; then
  ninja -C "$dir" fuzz_all >&2
  targets=()
  for source in "$root"/fuzz/targets/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
else
  [ -f "$root/fuzz/targets/$target.cpp" ] || { echo "no fuzz target '$target' (see fuzz/targets/)" >&2; exit 2; }
  ninja -C "$dir" "fuzz_$target" >&2
  targets=("$target")
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LUM_VIRTUAL_CAMERAS=
status=0
for name in "${targets[@]}"; do
  corpus="$dir/corpus/$name"; artifacts="$dir/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  options=(-max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10
           -artifact_prefix="$artifacts/" -print_final_stats=1)
  [ -f "$root/fuzz/dict/$name.dict" ] && options+=(-dict="$root/fuzz/dict/$name.dict")
  echo "== $name: ${seconds} s" >&2
  if ! (cd "$dir" && "$dir/bin/fuzz_$name" "${options[@]}" "${extra[@]}" "$corpus" "$root/fuzz/corpus/$name" \
        2> "$dir/fuzz_$name.log"); then
    echo "!! $name failed: see $dir/fuzz_$name.log and $artifacts/" >&2
    status=1
  fi
  grep -E '^Done [0-9]+ runs|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb' \
    "$dir/fuzz_$name.log" >&2 || true
done
exit $status
