#!/usr/bin/env bash
# Installs what the build needs (Debian packages) and builds the program and
# its tests into build/. Safe to run again: it installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins libsodium-dev libzint-dev
          libxlsxwriter-dev libgtest-dev libbenchmark-dev cmake ninja-build pkg-config g++ postgresql
          postgresql-common poppler-utils unzip fonts-dejavu-core)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" > /dev/null
cmake --build build -j "$(nproc)"
