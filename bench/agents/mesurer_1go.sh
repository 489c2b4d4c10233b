#!/usr/bin/env bash
# The token counter on a generated 1 GB corpus (~1,800 files): a cold scan with
# each JSON parser, scans with nothing changed, then a scan after appending 1 MB
# to each of 10 files. Each run prints its wall time, throughput and peak memory.
# Usage: bench/agents/mesurer_1go.sh <build folder>   (the corpus lives in /tmp and is removed)
set -euo pipefail
outil="${1:?build folder}/bench/agents/outil_tokens"
corpus=$(mktemp -d /tmp/kavro-corpus-tokens-XXXXXX)
trap 'rm -rf "$corpus"' EXIT
mesurer() { /usr/bin/time -f "  process: wall %e s, user %U s, system %S s, peak resident %M KB" "$@"; }
"$outil" generer "$corpus" 1024
for analyseur in nlohmann simdjson; do
  rm -f "$corpus/token-usage-v1.json"
  mesurer "$outil" tour "$corpus" "$analyseur"
done
"$outil" ajouter "$corpus" 10 1048576
mesurer "$outil" tour "$corpus"
