#!/usr/bin/env bash
# Checks the layout (.clang-format) and the faults and names (.clang-tidy) of our C++ sources.
#   scripts/lint.sh                  the files changed against main (committed or not, and new files)
#   scripts/lint.sh all              every source of the tree
#   scripts/lint.sh FILE...          the files given
# Options, before the files:
#   --format | --tidy    only the one check (both otherwise)
#   --base REF           compare against REF instead of main
#   -j N                 clang-tidy processes at once (default: the number of processors)
# clang-format only reports (it changes nothing): `clang-format-14 -i FILE` applies the layout. clang-tidy
# reads build/compile_commands.json, so the normal build must be configured (this script configures it when
# it is not). The exit status is 1 when either check found something.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

run_format=1
run_tidy=1
base=main
jobs="$(nproc)"
while [ $# -gt 0 ]; do
  case "$1" in
    --format) run_tidy=0; shift ;;
    --tidy) run_format=0; shift ;;
    --base) base="$2"; shift 2 ;;
    -j) jobs="$2"; shift 2 ;;
    -j*) jobs="${1#-j}"; shift ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --) shift; break ;;
    -*) echo "unknown option: $1 (see scripts/lint.sh --help)" >&2; exit 2 ;;
    *) break ;;
  esac
done

# Our sources: the folders of the tree that exist, never the build trees or the fuzz corpus.
source_dirs=()
for dir in platform sdk camera catalog app lumctl tests bench fuzz; do
  [ -d "$dir" ] && source_dirs+=("$dir")
done
is_source() {
  case "$1" in
    *.cpp|*.h) ;;
    *) return 1 ;;
  esac
  local dir
  for dir in "${source_dirs[@]}"; do
    case "$1" in "$dir"/*) return 0 ;; esac
  done
  return 1
}

files=()
if [ $# -eq 1 ] && [ "$1" = all ]; then
  mapfile -t files < <(git ls-files -- "${source_dirs[@]}" | while read -r f; do is_source "$f" && echo "$f"; done)
elif [ $# -gt 0 ]; then
  for f in "$@"; do
    [ -f "$f" ] || { echo "no such file: $f" >&2; exit 2; }
    files+=("$f")
  done
else
  merge_base="$(git merge-base "$base" HEAD)"
  mapfile -t files < <({ git diff --name-only --diff-filter=d "$merge_base"; git ls-files --others --exclude-standard; } |
    sort -u | while read -r f; do is_source "$f" && [ -f "$f" ] && echo "$f"; done)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "lint: no C++ sources to check" >&2
  exit 0
fi

"$root/scripts/deps.sh" clang-format-14 clang-tidy-14
status=0

if [ $run_format -eq 1 ]; then
  echo "== clang-format: ${#files[@]} files" >&2
  clang-format-14 --dry-run --Werror "${files[@]}" || status=1
fi

if [ $run_tidy -eq 1 ]; then
  if [ ! -f build/compile_commands.json ]; then
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  echo "== clang-tidy: ${#files[@]} files, $jobs at once" >&2
  # Headers have no entry of their own: clang-tidy borrows the flags of a source beside them.
  printf '%s\0' "${files[@]}" |
    xargs -0 -n 1 -P "$jobs" clang-tidy-14 -p build --quiet --warnings-as-errors='*' || status=1
fi
exit $status
