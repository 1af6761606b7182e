#!/bin/sh
# Installs the media-room service's own client into a folder of the build tree (npm, once per
# package.json change; its Linux binary ships in the npm package) and runs the test that joins it
# and our room client in one encrypted room of our test server.
#   run-peer.sh <peer source folder> <work folder in the build tree> <live_kit_tests binary>
set -eu
. "$(dirname "$0")/../install-peer.sh"
peer_install "$1" "$2" peer.mjs
peer_run_tests TARVO_LIVEKIT_PEER_DIR "$2" "$3" 'RoomRelay.DISABLED_TheServicesOwnClient*'
