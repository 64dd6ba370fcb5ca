#!/usr/bin/env bash
# Installs the Debian packages that are missing and builds into build/.
#   scripts/setup.sh          what the program needs to build and run
#   scripts/setup.sh --tests  that, and what the test suite needs as well
# Safe to run again: it installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

MODE="${1:-run}"

# To build and run the program (the data layer runs its statements through
# the engines' own C libraries, libsqlite3 and libpq).
RUN_PACKAGES=(qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libpq-dev libsqlite3-dev qt6-qpa-plugins libsodium-dev libzint-dev
              libxlsxwriter-dev libhpdf-dev libfontconfig-dev zlib1g-dev cmake ninja-build pkg-config g++ fonts-dejavu-core)
# To run the test suite: GoogleTest, Google Benchmark, a throwaway PostgreSQL
# cluster (pg_virtualenv) and the tools that read printed reports back.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev postgresql postgresql-common poppler-utils zbar-tools unzip)

PACKAGES=("${RUN_PACKAGES[@]}")
if [ "$MODE" = "--tests" ]; then
  PACKAGES+=("${TEST_PACKAGES[@]}")
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${PACKAGES[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo > /dev/null 2>&1; then
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "Installing them needs root, and sudo is not available. As root, run:" >&2
      echo "    apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
      echo "then run this script again." >&2
      exit 1
    fi
    SUDO=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  # env keeps the non-interactive setting across sudo, which clears the environment.
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "$MODE" = "--tests" ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DRA_BUILD_TESTS=ON -DRA_BUILD_BENCH=ON > /dev/null
  cmake --build build -j "$(nproc)"
else
  # Without GoogleTest the program is built alone; with it, as the tests left it.
  TESTS=()
  { installed libgtest-dev && installed libbenchmark-dev; } || TESTS=(-DRA_BUILD_TESTS=OFF -DRA_BUILD_BENCH=OFF)
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${TESTS[@]}" > /dev/null
  cmake --build build -j "$(nproc)" --target RidovAdedu ra_reports
fi
