#!/usr/bin/env bash
# Installs what Kavro needs on Debian 12: the Debian packages, then the pages' npm packages.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)

sudo_si_besoin() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

mapfile -t paquets < <(sed -e 's/#.*//' -e '/^\s*$/d' "$racine/scripts/paquets-debian.txt")
manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || manquants+=("$p")
done
# Node and npm may come from elsewhere than Debian; keep them when they are there.
if command -v node >/dev/null && command -v npm >/dev/null; then
  manquants=("${manquants[@]/#nodejs/}"); manquants=("${manquants[@]/#npm/}")
fi
manquants=($(printf '%s\n' "${manquants[@]}" | sed '/^$/d'))
if [ ${#manquants[@]} -gt 0 ]; then
  echo "installer: ${#manquants[@]} Debian packages to install" >&2
  sudo_si_besoin apt-get update -qq
  sudo_si_besoin env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi

if [ -f "$racine/pages/package.json" ]; then
  (cd "$racine/pages" && npm ci --no-audit --no-fund --loglevel=error)
fi
