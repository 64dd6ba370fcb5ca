#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice:
# on SQLite, then on a throwaway PostgreSQL cluster.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests

JOBS="${JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen

echo "== Test suite on SQLite"
(cd build && RA_TEST_BACKEND=sqlite ctest -j "$JOBS" --output-on-failure --timeout 300)

echo "== Test suite on PostgreSQL"
# pg_virtualenv starts a private cluster on loopback and sets the PG* variables.
pg_virtualenv -t -o "max_connections=300" sh -c "cd build && RA_TEST_BACKEND=postgresql ctest -j '$JOBS' --output-on-failure --timeout 300"
