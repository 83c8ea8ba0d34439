#!/usr/bin/env bash
# Builds the decoder fuzz target with clang and libFuzzer and runs it for a bounded time.
# usage: run_fuzz.sh <codec source dir> <repo root> <seed writer> <work dir>
# SANDKEEP_FUZZ_SECONDS sets the run time (default 20). Exits 77 (skipped) without clang/libFuzzer.
set -euo pipefail
src="$1"; root="$2"; seeds="$3"; work="$4"
seconds="${SANDKEEP_FUZZ_SECONDS:-20}"
clang="$(command -v clang++ || command -v clang++-14 || true)"
if [[ -z "$clang" ]]; then
  echo "skipped: clang++ not found (install clang and libclang-rt-14-dev to fuzz the decoder)"
  exit 77
fi
mkdir -p "$work/corpus"
probe="$work/probe.cpp"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe"
if ! "$clang" -fsanitize=fuzzer "$probe" -o "$work/probe" 2>/dev/null; then
  echo "skipped: $clang cannot link libFuzzer (install libclang-rt-14-dev)"
  exit 77
fi
mapfile -t sources < <(find "$src" -maxdepth 1 -name '*.cpp' ! -name '*_test.cpp' ! -name '*_fuzz.cpp' | sort)
fuzzer="$work/decoder_fuzz"
if [[ ! -x "$fuzzer" || -n "$(find "$src" -newer "$fuzzer" -name '*.[ch]pp' -print -quit)" ]]; then
  "$clang" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" "${sources[@]}" "$src/decoder_fuzz.cpp" -o "$fuzzer"
fi
"$seeds" "$work/corpus"
exec "$fuzzer" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$work/corpus"
