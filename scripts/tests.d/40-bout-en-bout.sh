#!/usr/bin/env bash
# End-to-end tests: the real program under a virtual X server and its own
# session bus, its main page driven through WebKitWebDriver.
set -euo pipefail
cd "$KAVRO_BUILD_DIR"
export GDK_BACKEND=x11
xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
  ctest -L e2e --output-on-failure --timeout 300
