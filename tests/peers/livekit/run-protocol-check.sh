#!/bin/sh
# Installs the media-room service's generated protocol into a folder of the build tree (npm, once
# per package.json change) and compares our .proto files with it field by field.
#   run-protocol-check.sh <peer source folder> <work folder in the build tree> <our proto folder>
set -eu
src="$1"
work="$2"
protos="$3"
mkdir -p "$work"
cp "$src/package.json" "$src/compare-protocol.mjs" "$work/"
if [ ! -f "$work/node_modules/.tarvo-installed" ] || [ "$src/package.json" -nt "$work/node_modules/.tarvo-installed" ]; then
  (cd "$work" && npm install --no-audit --no-fund --ignore-scripts --loglevel=error)
  touch "$work/node_modules/.tarvo-installed"
fi
protoc --include_imports -I "$protos" --descriptor_set_out="$work/ours.desc" \
  "$protos/livekit_models.proto" "$protos/livekit_rtc.proto"
cd "$work" && exec node compare-protocol.mjs ours.desc
