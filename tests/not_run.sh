#!/usr/bin/env bash
# Stands for a test that cannot run here, for want of what it needs: says why, and
# exits 77, which ctest reports as skipped; under CI (CI=true) every test must run,
# and this one fails.
# Usage: not_run.sh WHY
echo "not run: $1"
if [ "${CI:-}" = true ]; then
    echo "FAILED: under CI every test runs"
    exit 1
fi
exit 77
