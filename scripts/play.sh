#!/usr/bin/env bash
# Installs what the project needs, builds the game and starts it in a window.
# Extra arguments go to the game (for example --headless --frames 600).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
exec build/release/app/arena "$@"
