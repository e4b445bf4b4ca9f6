#!/usr/bin/env bash
# clang-format check, the include-direction check and clang-tidy over the
# project's own sources. Uses build/compile_commands.json (configured here as
# `npm test` configures it).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h')
echo "clang-format: checking ${#files[@]} files"
clang-format --dry-run --Werror "${files[@]}"
bash tools/check-includes.sh
node tools/test-build.js --configure >/dev/null
# Translation units only; headers are checked through HeaderFilterRegex.
# run-clang-tidy 14 always passes --use-color, so colour codes are stripped.
log=build/clang-tidy.log
run-clang-tidy -quiet -p build -j "$(nproc)" \
  "$(pwd)/(platform|dlms|hdlc|napi-bindings)/src/.*\.cpp$" > "$log.raw" 2>&1 || true
sed -E 's/\x1b\[[0-9;]*m//g' "$log.raw" | grep -v '^clang-tidy-14 \|warnings generated' > "$log" || true
if grep -q 'warning:\|error:' "$log"; then
  cat "$log"
  echo "clang-tidy: findings above"
  exit 1
fi
echo "clang-tidy: clean"
