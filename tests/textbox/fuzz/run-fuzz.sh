#!/usr/bin/env bash
# Builds the libFuzzer target of the number box conversions with clang and runs it briefly.
# Needs the Debian packages clang and libclang-rt-14-dev (the fuzzer runtime).
# Usage: run-fuzz.sh [seconds]   (default 10)
set -euo pipefail
top="$(cd "$(dirname "$0")/../../.." && pwd)"
seconds="${1:-10}"
out="${XFC_FUZZ_DIR:-${TMPDIR:-/tmp}/xfc-fuzz-zaltxt}"
mkdir -p "$out/corpus"

clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$top" $(pkg-config --cflags Qt6Gui) \
    "$top/tests/textbox/fuzz/fuzz_conversions.cpp" \
    "$top/controls/textbox/numberbase.cpp" \
    "$top/platform/controlmodel/automation.cpp" \
    $(pkg-config --libs Qt6Gui) -o "$out/fuzz_zaltxt_conversions"

# Seeds: texts in each base, near the limits.
printf '\x02FF' >"$out/corpus/hex"
printf '\x021000' >"$out/corpus/oct"
printf '\x02111111111' >"$out/corpus/bin"
printf '\x10 1.84467440737096E+19' >"$out/corpus/dec"

cd "$out"
ASAN_OPTIONS=detect_leaks=0 ./fuzz_zaltxt_conversions -max_total_time="$seconds" -max_len=2048 \
    -timeout=5 -print_final_stats=1 corpus
