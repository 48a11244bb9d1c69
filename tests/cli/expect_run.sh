#!/usr/bin/env bash
# Runs a command and checks its exit status and what it wrote to each stream.
#   expect_run.sh STATUS STDOUT_REGEX STDERR_REGEX -- COMMAND [ARGUMENTS...]
# A regular expression (grep -E) must match a line of its stream; "EMPTY" means the stream stays empty.
set -uo pipefail
status="$1" out_pattern="$2" err_pattern="$3"
shift 3
[ "${1:-}" = "--" ] && shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$@" >"$work/out" 2>"$work/err"
actual=$?
failed=0
check() {  # stream file pattern
  if [ "$3" = "EMPTY" ]; then
    [ ! -s "$2" ] && return
    echo "FAIL: $1 should be empty" >&2
  else
    grep -Eq -- "$3" "$2" && return
    echo "FAIL: $1 has no line matching: $3" >&2
  fi
  failed=1
}
[ "$actual" -eq "$status" ] || { echo "FAIL: exit status $actual, expected $status" >&2; failed=1; }
check "standard output" "$work/out" "$out_pattern"
check "standard error" "$work/err" "$err_pattern"
if [ "$failed" -ne 0 ]; then
  echo "--- standard output:" >&2; cat "$work/out" >&2
  echo "--- standard error:" >&2; cat "$work/err" >&2
fi
exit "$failed"
