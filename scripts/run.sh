#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on its embedded
# default database (or on the connection profile saved at the log-on).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/RidovAdedu "$@"
