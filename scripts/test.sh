#!/usr/bin/env bash
# Installs what the project needs, builds it with warnings as errors, and runs the whole test suite.
# Usage: scripts/test.sh [preset]   (preset: release (default), debug or asan)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash scripts/install-deps.sh
jobs=$(nproc)
cmake --preset "$preset" -DARENA_WERROR=ON
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
