#!/usr/bin/env bash
# The soak in full: 10,000 random presses and host commands in one workbay run under random
# faults (tests/e2e/soak_test.cpp), reporting the resident memory after the first hundred presses
# beside the run's peak. The goal is a peak within 5 MB of the first figure.
#   bench/soak.sh [BUILD_BIN_DIR] [PRESSES] [SEED]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/default/bin}
PT_SOURCE_DIR=$root PT_SOAK_PRESSES=${2:-10000} PT_SOAK_SEED=${3:-1} \
  "$bin/e2e_tests" --gtest_filter='Soak.*'
