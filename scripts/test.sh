#!/usr/bin/env bash
# Installs what is missing, builds, and runs on SQLite, then on a throwaway
# PostgreSQL cluster:
#  - the whole test suite, one process per test (ctest);
#  - the whole test binary once more in one process, so that a test that
#    leaves something changed for the next one fails the run;
# and then every benchmark once, on tables of a few hundred rows, on both
# engines: a benchmark that errs, crashes or measures a refusal fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests

JOBS="${JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen

echo "== Test suite on SQLite"
(cd build && RA_TEST_BACKEND=sqlite ctest -j "$JOBS" --output-on-failure --timeout 300)

echo "== Test suite in one process on SQLite"
(cd build && RA_TEST_BACKEND=sqlite ./ra_tests --gtest_brief=1)

echo "== Test suite on PostgreSQL, then in one process"
# pg_virtualenv starts a private cluster on loopback and sets the PG* variables.
pg_virtualenv -t -o "max_connections=300" sh -c "cd build && RA_TEST_BACKEND=postgresql ctest -j '$JOBS' --output-on-failure --timeout 300 \
    && echo '== Test suite in one process on PostgreSQL' && RA_TEST_BACKEND=postgresql ./ra_tests --gtest_brief=1"

echo "== Every benchmark once, small"
scripts/bench.sh --small
