#!/usr/bin/env bash
# Builds everything with ASan+UBSan (g++ and clang++ by default), runs the C++
# tests and the JavaScript tests against the sanitized module.
# Usage: tools/asan.sh [gcc] [clang]
set -euo pipefail
cd "$(dirname "$0")/.."
compilers=("$@"); [ ${#compilers[@]} -gt 0 ] || compilers=(gcc clang)
export ASAN_OPTIONS="detect_leaks=1:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for cc in "${compilers[@]}"; do
  case "$cc" in
    gcc) cxx=g++; runtime=$(g++ -print-file-name=libasan.so) ;;
    clang) cxx=clang++; runtime=$(clang++ -print-file-name=libclang_rt.asan-x86_64.so) ;;
    *) echo "unknown compiler: $cc" >&2; exit 2 ;;
  esac
  dir=build-asan-$cc
  echo "== ASan+UBSan with $cxx"
  CXX=$cxx cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DIEC_WERROR=ON \
    -DIEC_SANITIZE=address,undefined >/dev/null
  cmake --build "$dir"
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" -E addon_symbols
  IEC62056_CODEC_ADDON="$dir/iec62056_codec.node" LD_PRELOAD="$runtime" \
    node --test napi-bindings/tests/
done
