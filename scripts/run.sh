#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the user's real data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Configure without changing the cached options (the tests stay on for scripts/test.sh), then build the
# program and the resources it reads at run time.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build --target velantry -j "$(nproc)"
exec build/bin/velantry "$@"
