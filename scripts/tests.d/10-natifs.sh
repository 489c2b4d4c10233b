#!/usr/bin/env bash
# Unit and scenario tests of the core, on fakes: no display needed.
set -euo pipefail
cd "$KAVRO_BUILD_DIR"
ctest -L unit -j "$(nproc)" --output-on-failure --timeout 300
