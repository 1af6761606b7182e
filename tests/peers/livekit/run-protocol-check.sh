#!/bin/sh
# Installs the media-room service's generated protocol into a folder of the build tree (npm, once
# per package.json change) and compares our .proto files with it field by field.
#   run-protocol-check.sh <peer source folder> <work folder in the build tree> <our proto folder>
set -eu
. "$(dirname "$0")/../install-peer.sh"
src="$1"
work="$2"
protos="$3"
peer_install "$src" "$work" compare-protocol.mjs
protoc --include_imports -I "$protos" --descriptor_set_out="$work/ours.desc" \
  "$protos/livekit_models.proto" "$protos/livekit_rtc.proto"
cd "$work" && exec node compare-protocol.mjs ours.desc
