#!/bin/sh
# Copies a peer's files into its folder of the build tree and installs its npm packages there
# (again only when its package.json changed). Sourced by the peers' run scripts.
#   . install-peer.sh <peer source folder> <work folder> <file>...
peer_install() {
  src="$1"
  work="$2"
  shift 2
  mkdir -p "$work"
  for f in package.json "$@"; do cp "$src/$f" "$work/"; done
  if [ ! -f "$work/node_modules/.tarvo-installed" ] || [ "$src/package.json" -nt "$work/node_modules/.tarvo-installed" ]; then
    (cd "$work" && npm install --no-audit --no-fund --ignore-scripts --loglevel=error)
    touch "$work/node_modules/.tarvo-installed"
  fi
}

# Runs the disabled gtest cases that drive a peer, naming the peer's folder in an environment
# variable.
#   peer_run_tests <variable> <work folder> <test program> <gtest filter>
peer_run_tests() {
  env "$1=$2" QT_QPA_PLATFORM=offscreen "$3" --gtest_also_run_disabled_tests --gtest_filter="$4"
}
