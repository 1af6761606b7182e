#!/bin/sh
# Installs the media-room service's own client into a folder of the build tree (npm, once per
# package.json change; its Linux binary ships in the npm package) and runs the test that joins it
# and our room client in one encrypted room of our test server.
#   run-peer.sh <peer source folder> <work folder in the build tree> <live_kit_tests binary>
set -eu
. "$(dirname "$0")/../install-peer.sh"
src="$1"
work="$2"
tests="$3"
peer_install "$src" "$work" peer.mjs
TARVO_LIVEKIT_PEER_DIR="$work" QT_QPA_PLATFORM=offscreen exec "$tests" \
  --gtest_also_run_disabled_tests --gtest_filter='RoomRelay.DISABLED_TheServicesOwnClient*'
