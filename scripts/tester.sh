#!/usr/bin/env bash
# Installs, builds and runs every test: native, fuzzing, pages and end to end.
# Each step is a script in scripts/tests.d, run in name order.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
source "$racine/scripts/environnement.sh"
"$racine/scripts/installer.sh"
# CI builds our own sources with every warning an error.
"$racine/scripts/construire.sh" -DKAVRO_WERROR=ON
export KAVRO_RACINE=$racine KAVRO_BUILD_DIR=${KAVRO_BUILD_DIR:-$racine/build}
echecs=0
for etape in "$racine"/scripts/tests.d/*.sh; do
  [ -e "$etape" ] || continue
  echo "=== $(basename "$etape" .sh)"
  if ! bash "$etape"; then
    echo "=== $(basename "$etape" .sh): FAILED"
    echecs=$((echecs + 1))
  fi
done
if [ "$echecs" -ne 0 ]; then
  echo "tester: $echecs test step(s) failed"
  exit 1
fi
echo "tester: every test step passed"
