#!/usr/bin/env bash
# Builds Kavro (pages, then the native program) into build/.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
source "$racine/scripts/environnement.sh"
construction=${KAVRO_BUILD_DIR:-$racine/build}
if [ -f "$racine/pages/package.json" ]; then
  (cd "$racine/pages" && npm run --silent build)
fi
cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$construction" -j "$(nproc)"
