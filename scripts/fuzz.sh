#!/usr/bin/env bash
# Builds every fuzz/*_fuzz.cpp as a libFuzzer target (clang-14, AddressSanitizer and UBSan) and runs
# each for a bounded time. Not part of ctest.
#
# Usage: scripts/fuzz.sh [seconds per target (default 60)] [target name ...]
# A target lists the sources it links in a comment line:  // fuzz-sources: platform/serial/*.cpp ...
# Seed inputs come from fuzz/corpus/<name>/ if present, and from the repository's own valid files that
# the target names in a comment line:  // fuzz-seeds: content/*.json ...
# Inputs may be up to 2 MiB, so that size-driven faults (quadratic reads, caps) are within reach.
# Findings land in build/fuzz/<name>-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
cxx="${CXX_FUZZ:-clang++-14}"
out=build/fuzz
mkdir -p "$out"

targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do targets+=("fuzz/${name%_fuzz}_fuzz.cpp"); done
else
  for f in fuzz/*_fuzz.cpp; do [ -e "$f" ] && targets+=("$f"); done
fi
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets in fuzz/"; exit 1; }

status=0
for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  patterns=$(sed -n 's|^// fuzz-sources:||p' "$src" | head -1)
  sources=()
  for p in $patterns; do
    for s in $p; do [ -e "$s" ] && sources+=("$s"); done
  done
  echo "fuzz: building $name (${#sources[@]} sources)"
  "$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -fno-omit-frame-pointer -I. "$src" "${sources[@]}" -o "$out/$name"
  corpus="$out/$name-corpus"
  artifacts="$out/$name-artifacts/"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds+=("fuzz/corpus/$name")
  seedPatterns=$(sed -n 's|^// fuzz-seeds:||p' "$src" | head -1)
  if [ -n "$seedPatterns" ]; then
    repoSeeds="$out/$name-repo-seeds"
    rm -rf "$repoSeeds"
    mkdir -p "$repoSeeds"
    shopt -s globstar nullglob
    for p in $seedPatterns; do
      for s in $p; do [ -f "$s" ] && cp "$s" "$repoSeeds/$(echo "$s" | tr '/' '_')"; done
    done
    shopt -u globstar nullglob
    seeds+=("$repoSeeds")
  fi
  echo "fuzz: running $name for ${seconds}s"
  if ! "$out/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=2097152 \
      -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "${seeds[@]}"; then
    echo "fuzz: $name found a fault; see $artifacts"
    status=1
  fi
done
exit $status
