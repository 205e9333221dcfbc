#!/bin/sh
# Installs what is missing, builds the game and porotta-tool (beside it in
# build/tools/) and starts the game; arguments go to the game.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target porotta porotta-tool
exec build/src/app/porotta "$@"
