# The helpers of the gphoto2 tests (sourced): a failure ends the test with its reason.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs gphoto2 with the arguments; its output is in $out, a failure ends the test with it.
run() {
  out="$(gphoto2 "$@" 2>&1)" || fail "gphoto2 $*: $out"
}

expect() {  # pattern (grep -E, any case) what
  grep -Eiq -- "$1" <<<"$out" || fail "$2: no line matching \"$1\" in:"$'\n'"$out"
}

# "WIDTHxHEIGHT" of a baseline JPEG, from its frame header (the bytes after the first FF C0 marker).
jpeg_size() {
  od -An -v -tu1 -w1 "$1" 2>/dev/null | awk '
    found { sof[++n] = $1; if (n == 7) { printf "%dx%d\n", sof[6] * 256 + sof[7], sof[4] * 256 + sof[5]; exit } next }
    previous == 255 && $1 == 192 { found = 1 }
    { previous = $1 }'
}
