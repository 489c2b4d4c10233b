#!/usr/bin/env bash
# Page tests: the logic under vitest, then the built pages in Debian's chromium
# (preview mode and app mode with a scripted stand-in for the shell's bridge),
# on the machine's clock and on a clock that crosses Sunday midnight.
set -euo pipefail
racine=${KAVRO_RACINE:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$racine/pages"
[ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error
npm run --silent build
npm test --silent
# The progression and verdict rules again in a zone east and one west of UTC (day keys, weeks, months).
for zone in Pacific/Auckland America/Los_Angeles; do
  TZ=$zone npx vitest run --silent=true tests/unite/principale/progression.test.js tests/unite/principale/verdicts.test.js
done
node tests/navigateur/lancer.js
# Again on a page clock set to Sunday 23:58 local time, which crosses midnight and the week
# during the run: a check that reads the clock without saying which time it wants fails here.
# Three checks at a time, each on its own clock, so the second run costs a fraction of the first.
KAVRO_HORLOGE="dimanche 23:58" KAVRO_PARALLELES=${KAVRO_PARALLELES:-3} node tests/navigateur/lancer.js
