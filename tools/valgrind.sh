#!/usr/bin/env bash
# Runs each JavaScript test file in-process under valgrind memcheck against the
# test build in build/ (valgrind does not follow the children of `node --test`).
set -euo pipefail
cd "$(dirname "$0")/.."
node tools/test-build.js
status=0
for file in napi-bindings/tests/*.test.js; do
  echo "== valgrind $file"
  valgrind -q --error-exitcode=99 --suppressions=tools/valgrind-node.supp \
    --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    node "$file" > "build/valgrind-$(basename "$file").log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    cat "build/valgrind-$(basename "$file").log"
    echo "valgrind: $file failed (exit $status)"
    exit "$status"
  fi
  grep -E '^# (pass|fail)' "build/valgrind-$(basename "$file").log" || true
done
