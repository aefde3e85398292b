#!/usr/bin/env bash
# Installs what the project needs, builds the game and starts it: in a window when a display is present,
# otherwise it plays three levels by itself headless and prints the flow's record.
# Extra arguments go to the game instead (for example --headless --autoplay --levels 6 --events -).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
if [[ $# -gt 0 ]]; then
    exec build/release/app/arena "$@"
elif [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec build/release/app/arena
else
    echo "no display: playing three levels headless" >&2
    exec build/release/app/arena --headless --autoplay --levels 3 --events -
fi
