#!/usr/bin/env bash
# Installs every system package Arena needs to build, test and run, by its Debian name.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config git clang-14 libclang-rt-14-dev clang-format
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # engine libraries
  libbullet-dev librecast-dev nlohmann-json3-dev libcurl4-openssl-dev
  libsdl2-dev libgles-dev libegl-dev
  # font baking, image files and the packaged font
  libstb-dev fonts-dejavu-core
  # headless pictures (offscreen GL) and the .NET interop check of the save files
  xvfb xauth libgl1-mesa-dri libegl-mesa0 mono-mcs mono-runtime
  # driving the window under Xvfb by hand: the mouse as a finger, and screen grabs
  xdotool imagemagick
  # local HTTP server for the remote-configuration tests
  python3
  # the balance report's page, drawn by a real browser in its test
  chromium
  # a single-node Slurm cluster for the simulation's cluster test
  slurmctld slurmd munge
)

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -y -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
