#!/usr/bin/env bash
# Makes an update of Kavro ready for the server: the archive
# Kavro-Linux-x86_64.tar.gz of a program folder (bin/kavro and what it needs)
# and the manifest "version-linux" signed with an Ed25519 private key.
#
#   scripts/publier_maj.sh --cle <private-key.pem> --version <v> --programme <folder> --sortie <folder>
#                          [--notes <text>] [--notes-fr <text>] [--min-version <v>] [--url <url>] [--date <text>]
#
# A key pair: openssl genpkey -algorithm ed25519 -out kavro-maj.pem
# The script prints the public key: put it in KAVRO_UPDATE_PUBLIC_KEYS when
# configuring the program that must accept these updates. Keep the private key
# out of the repository.
set -euo pipefail

usage() { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }

cle= version= programme= sortie= notes= notes_fr= min_version= url= date_maj=
while [ $# -gt 0 ]; do
  case "$1" in
    --cle) cle=$2; shift 2 ;;
    --version) version=$2; shift 2 ;;
    --programme) programme=$2; shift 2 ;;
    --sortie) sortie=$2; shift 2 ;;
    --notes) notes=$2; shift 2 ;;
    --notes-fr) notes_fr=$2; shift 2 ;;
    --min-version) min_version=$2; shift 2 ;;
    --url) url=$2; shift 2 ;;
    --date) date_maj=$2; shift 2 ;;
    -h|--help) usage ;;
    *) echo "publier_maj: unknown argument: $1" >&2; usage ;;
  esac
done
[ -n "$cle" ] && [ -n "$version" ] && [ -n "$programme" ] && [ -n "$sortie" ] || usage

# The version names a folder of every installation.
if ! [[ "$version" =~ ^[0-9A-Za-z.+-]+$ ]] || [ "$version" = . ] || [ "$version" = .. ]; then
  echo "publier_maj: the version may only hold letters, digits, '.', '+' and '-': $version" >&2; exit 1
fi
[ -f "$cle" ] || { echo "publier_maj: no key file $cle" >&2; exit 1; }
[ -x "$programme/bin/kavro" ] || { echo "publier_maj: $programme/bin/kavro is missing or not executable" >&2; exit 1; }
# The updater runs bin/kavro --version before it takes the new version: check it now.
annonce=$("$programme/bin/kavro" --version 2>/dev/null | tr -d '[:space:]' || true)
if [ "$annonce" != "$version" ]; then
  echo "publier_maj: $programme/bin/kavro --version says '$annonce', not $version" >&2; exit 1
fi

mkdir -p "$sortie"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

archive="$sortie/Kavro-Linux-x86_64.tar.gz"
# Files, folders and links only (a hard link is stored as a file), writable by the owner only.
tar --sort=name --owner=0 --group=0 --numeric-owner --mode=go-w --format=pax --hard-dereference \
    -C "$programme" -czf "$archive" .
sha256=$(sha256sum "$archive" | cut -d' ' -f1)

printf 'kavro-update-v1\n%s\n%s\n' "$version" "$sha256" > "$travail/message"
openssl pkeyutl -sign -rawin -inkey "$cle" -in "$travail/message" -out "$travail/signature"
signature=$(base64 -w0 "$travail/signature")
publique=$(openssl pkey -in "$cle" -pubout -outform DER | tail -c 32 | base64 -w0)

VERSION="$version" NOTES="$notes" NOTES_FR="$notes_fr" URL="$url" DATE_MAJ="$date_maj" SHA256="$sha256" \
SIGNATURE="$signature" MIN_VERSION="$min_version" python3 - > "$sortie/version-linux" <<'EOF'
import json, os
def ou_nul(nom):
    return os.environ[nom] or None
manifeste = {
    "version": os.environ["VERSION"],
    "notes": ou_nul("NOTES"),
    "notesFr": ou_nul("NOTES_FR"),
    "url": ou_nul("URL"),
    "date": ou_nul("DATE_MAJ"),
    "sha256": os.environ["SHA256"],
    "signature": os.environ["SIGNATURE"],
}
if os.environ["MIN_VERSION"]:
    manifeste["minVersion"] = os.environ["MIN_VERSION"]
print(json.dumps(manifeste, ensure_ascii=False, indent=2))
EOF

echo "archive:    $archive ($sha256)"
echo "manifest:   $sortie/version-linux"
echo "public key: $publique"
