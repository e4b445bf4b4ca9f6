#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan+UBSan) and runs each for N seconds
# over a scratch corpus plus the committed seeds in fuzz/corpus/<target>/.
# Usage: tools/fuzz.sh [seconds] [target ...]   (default 10 seconds, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-10}
shift || true
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DIEC_FUZZ=ON -DIEC_BUILD_ADDON=OFF -DIEC_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in build-fuzz/fuzz_*; do [ -x "$bin" ] && targets+=("$(basename "$bin")"); done
fi
for name in "${targets[@]}"; do
  bin=build-fuzz/$name
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=()
  if [ -d "fuzz/corpus/$name" ]; then seeds=("fuzz/corpus/$name"); fi
  echo "== $name for ${secs}s"
  rc=0
  "$bin" -max_total_time="$secs" -print_final_stats=1 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -artifact_prefix=build-fuzz/ "$corpus" "${seeds[@]}" > "build-fuzz/$name.log" 2>&1 || rc=$?
  grep -E '^(#[0-9]+ +DONE|Done|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)' \
    "build-fuzz/$name.log" || true
  if [ "$rc" -ne 0 ]; then
    tail -n 60 "build-fuzz/$name.log"
    echo "$name failed (exit $rc); reproducer in build-fuzz/"
    exit "$rc"
  fi
done
