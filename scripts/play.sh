#!/bin/sh
# Installs what is missing, builds the game and porotta-tool (beside it in
# build/tools/) and starts the game; arguments go to the game.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target porotta porotta-tool
echo "Starting ポロッタ (build/src/app/porotta); its window opens in a moment."
exec build/src/app/porotta "$@"
