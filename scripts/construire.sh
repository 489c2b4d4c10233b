#!/usr/bin/env bash
# Builds Kavro (pages, then the native program) into build/.
# KAVRO_CIBLES names the targets to build (separated by blanks); unset, every target is built:
# the program, its tests, fuzzers and benches.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
source "$racine/scripts/environnement.sh"
construction=${KAVRO_BUILD_DIR:-$racine/build}
if [ -f "$racine/pages/package.json" ]; then
  (cd "$racine/pages" && npm run --silent build)
fi
cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cibles=()
for cible in ${KAVRO_CIBLES:-}; do cibles+=(--target "$cible"); done
cmake --build "$construction" -j "$(nproc)" "${cibles[@]}"
