#!/usr/bin/env bash
# Installs, builds and starts Kavro. Kavro needs an X11 session; without DISPLAY it runs under Xvfb.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
source "$racine/scripts/environnement.sh"
"$racine/scripts/installer.sh"
# Only the program and its embedded pages: the tests, fuzzers and benches are tester.sh's.
KAVRO_CIBLES=kavro "$racine/scripts/construire.sh"
export GDK_BACKEND=x11
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$racine/build/src/kavro" "$@"
fi
exec "$racine/build/src/kavro" "$@"
