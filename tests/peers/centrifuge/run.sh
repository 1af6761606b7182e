#!/bin/sh
# Installs the centrifuge peer into a folder of the build tree (npm, once per package.json
# change) and runs the test that checks our Centrifugo test server against it.
#   run.sh <peer source folder> <work folder in the build tree> <support_tests binary>
set -eu
. "$(dirname "$0")/../install-peer.sh"
src="$1"
work="$2"
tests="$3"
peer_install "$src" "$work" peer.mjs
peer_run_tests TARVO_CENTRIFUGE_PEER_DIR "$work" "$tests" '*CentrifugeJsPeer*'
