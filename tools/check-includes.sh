#!/usr/bin/env bash
# Keeps the include direction honest: bindings -> dlms, hdlc -> platform.
# dlms and hdlc never include each other, and only napi-bindings sees Node-API.
# Project headers are named from the repository root ("platform/src/bytes.hpp"),
# so a relative include that climbs out of its folder ("../...") is refused too:
# it would hide a crossing from the checks above.
set -euo pipefail
cd "$(dirname "$0")/.."
fail=0
check() {  # folder, forbidden include pattern, reason
  local hits
  hits=$(git ls-files "$1" | grep -E '\.(cpp|hpp)$' | xargs -r grep -n -E "$2" || true)
  if [ -n "$hits" ]; then echo "$3:"; echo "$hits"; fail=1; fi
}
check platform '#include [<"](dlms|hdlc|napi-bindings)/|node_api|js_native_api' "platform includes a layer above it"
check dlms '#include [<"](hdlc|napi-bindings)/|node_api|js_native_api' "dlms includes hdlc, the bindings or Node-API"
check hdlc '#include [<"](dlms|napi-bindings)/|node_api|js_native_api' "hdlc includes dlms, the bindings or Node-API"
for folder in platform dlms hdlc napi-bindings; do
  check "$folder" '#include [<"](\./)*\.\./' "$folder climbs out of its folder with a relative include"
done
[ "$fail" -eq 0 ] && echo "include direction: clean"
exit "$fail"
