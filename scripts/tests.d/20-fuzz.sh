#!/usr/bin/env bash
# Fuzzes the readers of outside text: the day-file reader, the settings reader, the
# AI-wait scan's log classifiers and the instance socket's line (libFuzzer, address
# and undefined-behaviour sanitizers), for a bounded time each, on the committed corpus.
set -euo pipefail
racine="$(cd "$(dirname "$0")/../.." && pwd)"
construction="${KAVRO_BUILD_DIR:-$racine/build}-fuzz"
duree="${KAVRO_FUZZ_SECONDES:-20}"

# clang 14 cannot compile libstdc++ 12's <expected>: tests/fuzz/compat stands in for it.
drapeaux="-I$racine/tests/fuzz/compat -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
CC=clang CXX=clang++ cmake -S "$racine" -B "$construction" -G Ninja \
  -DKAVRO_FUZZ=ON -DKAVRO_LINUX=OFF -DKAVRO_TESTS=OFF -DKAVRO_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$drapeaux" >/dev/null
cibles=(journee reglages agents instance)
cmake --build "$construction" --target "${cibles[@]/#/fuzz_}" -j "${KAVRO_JOBS:-2}"

for cible in "${cibles[@]}"; do
  travail="$(mktemp -d)"
  trap 'rm -rf "$travail"' EXIT
  cp "$racine/tests/fuzz/corpus/$cible/"* "$travail/"
  echo "fuzzing the $cible reader for ${duree} s"
  (cd "$travail" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$construction/fuzz/fuzz_$cible" -max_total_time="$duree" -max_len=65536 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$construction/fuzz/" "$travail" 2>&1 | tail -n 40)
  rm -rf "$travail"
  trap - EXIT
done
