#!/usr/bin/env bash
# End-to-end tests: the real program under a virtual X server and its own
# session bus, its main page driven through WebKitWebDriver. They run with the
# programs at 21 h local time (KAVRO_HEURE_E2E to choose another hour): a test
# that needs another hour pins it, the others hold in the evening too.
set -euo pipefail
racine=${KAVRO_RACINE:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$KAVRO_BUILD_DIR"
export GDK_BACKEND=x11
heure=${KAVRO_HEURE_E2E:-21}
TZ=$(cd "$racine/tests/e2e" && python3 -c "from kavro_e2e import fuseau_a_l_heure; print(fuseau_a_l_heure($heure))")
export TZ
echo "end-to-end tests at about $heure h local time (TZ=$TZ)"
xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
  ctest -L e2e --output-on-failure --timeout 600
