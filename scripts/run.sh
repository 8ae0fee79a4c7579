#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the user's real data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build -DVELANTRY_TESTS=OFF -DVELANTRY_BENCH=OFF
exec build/bin/velantry "$@"
