#!/usr/bin/env bash
# The package as its users get it. Packs the tarball (its prepack script builds
# the prebuilt module), installs it into a temporary project from the npm cache
# alone with no compiler, CMake or Ninja on PATH, and uses it from CommonJS, an
# ES module and strict TypeScript; checks the message when no module loads and
# when a build from source lacks its tools; then moves the project, rebuilds the
# module from source with the tools back on PATH and uses it again.
# Uses the checkout's TypeScript (a dev dependency). `npm ci` leaves the
# dependency's tarball in the npm cache but not its registry document, which an
# install of a tarball needs: `npm cache add` puts it there first (from the cache
# itself when it holds it already).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
tsc=$repo/node_modules/typescript/bin/tsc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
now() { date +%s%N; }
ms_since() { echo $((($(now) - $1) / 1000000)); }

echo "== npm pack"
npm pack --json --pack-destination "$work" > "$work/pack.json"
node - "$work/pack.json" <<'EOF'
const [pack] = require(process.argv[2]);
const paths = pack.files.map((file) => file.path);
console.log(`${pack.filename}: ${pack.size} bytes packed, ${pack.unpackedSize} unpacked, ${pack.entryCount} files`);
const stray = paths.filter((p) => /(^|\/)(tests?|fuzz|bench|examples|\.ci)\//.test(p) || /^\.|\/\./.test(p));
if (stray.length) throw new Error(`files that users do not need: ${stray.join(' ')}`);
for (const needed of ['prebuilds/linux-x64/iec62056_codec.node', 'index.mjs', 'LICENSE', 'tools/install.js']) {
  if (!paths.includes(needed)) throw new Error(`${needed} is not in the tarball`);
}
if (pack.size > 4 * 2 ** 20) throw new Error('the tarball is 4 MB or more');
EOF
tarball=$work/$(node -p "require(process.argv[1])[0].filename" "$work/pack.json")

# A PATH with node, npm and the basic shell tools only.
bin=$work/bin
mkdir "$bin"
for tool in node npm sh bash env cat cp mv rm mkdir rmdir ls ln sed grep tr head tail uname dirname basename readlink; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
for tool in cc c++ g++ gcc clang clang++ cmake ninja make; do
  if PATH=$bin command -v "$tool" >/dev/null; then echo "$tool is on the bare PATH"; exit 1; fi
done

app=$work/app
mkdir "$app"
cat > "$app/package.json" <<'EOF'
{ "name": "app", "version": "1.0.0", "private": true }
EOF
cat > "$app/use.cjs" <<'EOF'
const assert = require('node:assert/strict');
const codec = require('iec62056-codec');
assert.equal(Object.keys(codec).length, 23);
const { HdlcCodec, HdlcAddress } = codec;
const frame = HdlcCodec.snrm(HdlcAddress.createOneByteAddress(1), HdlcAddress.createOneByteAddress(16));
assert.equal(new HdlcCodec().encode(frame).toString('hex'), '7ea0070321930f017e');
const loaded = Object.keys(require.cache).filter((file) => file.endsWith('.node'));
console.log(`CommonJS: 23 exports, SNRM encoded; loaded ${loaded.map((f) => f.split('iec62056-codec/')[1])}`);
EOF
cat > "$app/use.mjs" <<'EOF'
import assert from 'node:assert/strict';
import codec, { HdlcCodec, CosemCodec, DlmsDataType } from 'iec62056-codec';
assert.equal(codec.HdlcCodec, HdlcCodec);
assert.equal(Object.keys(codec).length, 23);
const bytes = CosemCodec.encodeData(codec.DlmsData.createNapiDataFromObject({ type: DlmsDataType.UInt16, value: 8 }));
assert.equal(bytes.toString('hex'), '120008');
console.log('ES module: named and default exports');
EOF
cat > "$app/use.mts" <<'EOF'
import codec, { CosemAttributeDescriptor, CosemCodec, VariableAccess, type DlmsDataObject } from 'iec62056-codec';
const kClock = [0, 0, 1, 0, 0, 255] as const;
const descriptor = new CosemAttributeDescriptor(8, kClock, 2);
const variables: readonly VariableAccess[] = [new VariableAccess(0xfa00 - 0x10000, 0)];
const cosem = new CosemCodec();
const value: DlmsDataObject = cosem.decodeData(Buffer.from([0x12, 0x00, 0x08]));
const params = cosem.aarqPdu(0, true, false, { tag: codec.DlmsAuthentication.None }, 0, false, 0, 1024).getParams();
const result = 'result' in params ? params.result : undefined;
console.log(descriptor.encodeToBuffer(), cosem.encode(cosem.readReqPdu(variables)), value, result);
EOF
cat > "$app/tsconfig.json" <<EOF
{
  "compilerOptions": {
    "strict": true, "module": "nodenext", "moduleResolution": "nodenext", "target": "es2022",
    "noEmit": true, "types": ["node"], "typeRoots": ["$repo/node_modules/@types"]
  },
  "files": ["use.mts"]
}
EOF
use_it() {
  PATH=$bin node use.cjs
  PATH=$bin node use.mjs
  PATH=$bin node "$tsc" -p . && echo "strict TypeScript (module nodenext): compiles"
}

echo "== npm install --offline of the tarball, no compiler on PATH"
headers=node-api-headers@$(node -p "require('./package.json').dependencies['node-api-headers']")
npm cache add --prefer-offline "$headers"
cd "$app"
started=$(now)
PATH=$bin npm install --offline --foreground-scripts --no-audit --no-fund "$tarball"
echo "install with the prebuilt module: $(ms_since "$started") ms; installed: $(du -sk node_modules/iec62056-codec | cut -f1) KB"
test ! -e node_modules/iec62056-codec/build
use_it

echo "== no module that loads, and a build from source without its tools"
mv node_modules/iec62056-codec/prebuilds "$work/prebuilds"
message=$(PATH=$bin node use.cjs 2>&1) && { echo "loaded without a module"; exit 1; }
grep -q 'Run `npm rebuild iec62056-codec`' <<<"$message" || { echo "$message"; exit 1; }
echo "without a module: $(grep -o '^Error: iec62056-codec: no native module.*' <<<"$message" | head -1)"
rc=0
message=$(PATH=$bin npm rebuild iec62056-codec 2>&1) || rc=$?
[ "$rc" -ne 0 ] && grep -q 'apt-get install cmake ninja-build g++' <<<"$message" || { echo "$message"; exit 1; }
echo "without the tools (exit $rc): $(grep -o 'iec62056-codec: the prebuilt.*' <<<"$message" | head -1)"
mv "$work/prebuilds" node_modules/iec62056-codec/prebuilds

echo "== the project moved, npm rebuild from source with the tools on PATH"
cd "$work"
mv app moved
cd moved
started=$(now)
npm_config_build_from_source=true npm rebuild iec62056-codec --foreground-scripts
echo "rebuild from source: $(ms_since "$started") ms; installed: $(du -sk node_modules/iec62056-codec | cut -f1) KB"
test "$(ls node_modules/iec62056-codec/build)" = iec62056_codec.node
use_it | tee "$work/use.log"
grep -q 'loaded build/iec62056_codec.node' "$work/use.log"
echo "package check: passed"
