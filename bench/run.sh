#!/usr/bin/env bash
# Benchmarks: `npm run bench [-- options]`, or `bash bench/run.sh [options]`.
# Builds the Node-API floor and the module as Release in build-bench/, then runs
#   node --expose-gc bench/bench.js [options]
# with M loaded from build-bench/ (unless IEC62056_CODEC_ADDON names another build).
#   --core       also build and run the Google Benchmark target of the C++ core
#   --core-only  only the C++ core benchmark
#   --soak       the memory run (bench/soak.js) instead of the timings
# Every other option goes to bench.js (or soak.js): --rounds=N, --quick, --only=RE,
# --gate, --gate-factor=X; see the head of bench/bench.js.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-bench
core=0
js=1
soak=0
args=()
for a in "$@"; do
  case "$a" in
    --core) core=1 ;;
    --core-only) core=1; js=0 ;;
    --soak) soak=1 ;;
    *) args+=("$a") ;;
  esac
done

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DIEC_BENCH=ON -DIEC_BUILD_TESTS=OFF >/dev/null
if [ "$js" -eq 1 ]; then
  cmake --build "$dir" --target bench_floor
  if [ -z "${IEC62056_CODEC_ADDON:-}" ]; then
    if cmake --build "$dir" --target iec62056_addon >"$dir/addon-build.log" 2>&1; then
      export IEC62056_CODEC_ADDON="$dir/iec62056_codec.node"
    else
      echo "the module did not build in $dir (see $dir/addon-build.log); M comes from build/ if it is there"
    fi
  fi
  if [ "$soak" -eq 1 ]; then
    node --expose-gc bench/soak.js "${args[@]}"
  else
    node --expose-gc bench/bench.js "${args[@]}"
  fi
fi
if [ "$core" -eq 1 ]; then
  if cmake --build "$dir" --target core_bench; then
    "$dir/core_bench" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
  else
    echo "core_bench is not available (the hdlc library or Google Benchmark is missing)"
    exit 1
  fi
fi
