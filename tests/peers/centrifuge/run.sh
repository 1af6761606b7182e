#!/bin/sh
# Installs the centrifuge peer into a folder of the build tree (npm, once per package.json
# change) and runs the test that checks our Centrifugo test server against it.
#   run.sh <peer source folder> <work folder in the build tree> <support_tests binary>
set -eu
src="$1"
work="$2"
tests="$3"
mkdir -p "$work"
cp "$src/package.json" "$src/peer.mjs" "$work/"
if [ ! -f "$work/node_modules/.tarvo-installed" ] || [ "$src/package.json" -nt "$work/node_modules/.tarvo-installed" ]; then
  (cd "$work" && npm install --no-audit --no-fund --ignore-scripts --loglevel=error)
  touch "$work/node_modules/.tarvo-installed"
fi
TARVO_CENTRIFUGE_PEER_DIR="$work" QT_QPA_PLATFORM=offscreen exec "$tests" \
  --gtest_also_run_disabled_tests --gtest_filter='*CentrifugeJsPeer*'
