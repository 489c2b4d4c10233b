#!/usr/bin/env bash
# Makes an update of Kavro ready for the server: the archive
# Kavro-Linux-x86_64.tar.gz of a program folder (bin/kavro and what it needs: the
# folder `cmake --install build --prefix <folder>` makes) and the manifest
# "version-linux" signed with an Ed25519 private key.
#
#   scripts/publier_maj.sh --cle <private-key.pem> --version <v> --programme <folder> --sortie <folder>
#                          [--notes <text>] [--notes-fr <text>] [--min-version <v>] [--url <url>] [--date <YYYY-MM-DD>]
#
# The folder must hold only what every client accepts: files, folders and links
# that stay inside it (followed through its other links, at most 40 in a row as
# the system opens them), no set-id bit, no hard link, device, fifo or socket, at
# most 20,000 entries and 2 GiB; the archive at most 512 MiB. The date is the
# release day (today in UTC when not given).
#
# A key pair: openssl genpkey -algorithm ed25519 -out kavro-maj.pem
# The script prints the public key: put it in KAVRO_UPDATE_PUBLIC_KEYS when
# configuring the program that must accept these updates. Keep the private key
# out of the repository.
set -euo pipefail

usage() { sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }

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
if [ -z "$date_maj" ]; then
  date_maj=$(date -u +%Y-%m-%d)
elif ! python3 -c 'import datetime, re, sys; d = sys.argv[1]
sys.exit(0 if re.fullmatch(r"\d{4}-\d{2}-\d{2}", d) and datetime.date.fromisoformat(d) else 1)' "$date_maj" 2>/dev/null; then
  echo "publier_maj: --date must be a day written YYYY-MM-DD: $date_maj" >&2; exit 1
fi
[ -f "$cle" ] || { echo "publier_maj: no key file $cle" >&2; exit 1; }
[ -x "$programme/bin/kavro" ] || { echo "publier_maj: $programme/bin/kavro is missing or not executable" >&2; exit 1; }
# The updater runs bin/kavro --version before it takes the new version: check it now.
annonce=$("$programme/bin/kavro" --version 2>/dev/null | tr -d '[:space:]' || true)
if [ "$annonce" != "$version" ]; then
  echo "publier_maj: $programme/bin/kavro --version says '$annonce', not $version" >&2; exit 1
fi

# What the client would refuse when it unpacks, refused here before anything is signed.
python3 - "$programme" <<'EOF'
import os, stat, sys

racine = sys.argv[1]
refus, entrees, total = [], 0, 0

LIENS_MAX = 40  # as the system counts when it opens a name: the first link too


def ou_mene(lien):
    """Where the link (a name below the folder) leads, followed through the
    folder's other links as the system would: ".." after a link climbs from
    where that link leads. "dehors" when a step leaves the folder, "boucle"
    when opening it follows more than 40 links (the system refuses it then:
    "Too many levels of symbolic links"), else "dedans"."""
    lieu = lien.split("/")[:-1]  # real folders below the top, never a link
    a_lire, suivis = [], 1
    cible = os.readlink(os.path.join(racine, lien))
    while True:
        if not cible or cible.startswith("/"):
            return "dehors"
        a_lire = cible.split("/") + a_lire
        cible = None
        while a_lire and cible is None:
            partie = a_lire.pop(0)
            if partie in ("", "."):
                continue
            if partie == "..":
                if not lieu:
                    return "dehors"
                lieu.pop()
                continue
            lieu.append(partie)
            chemin = os.path.join(racine, *lieu)
            if os.path.islink(chemin):
                suivis += 1
                if suivis > LIENS_MAX:
                    return "boucle"
                cible = os.readlink(chemin)
                lieu.pop()
        if cible is None:
            return "dedans"


RAISONS_LIEN = {"dehors": "a link leading outside", "boucle": "a loop of links, or more than 40 in a row"}

for dossier, sous_dossiers, fichiers in os.walk(racine):
    for nom in sous_dossiers + fichiers:
        chemin = os.path.join(dossier, nom)
        relatif = os.path.relpath(chemin, racine)
        etat = os.lstat(chemin)
        entrees += 1
        if etat.st_mode & (stat.S_ISUID | stat.S_ISGID):
            refus.append(f"{relatif}: a set-id bit")
        if stat.S_ISLNK(etat.st_mode):
            issue = ou_mene(relatif)
            if issue != "dedans":
                refus.append(f"{relatif}: {RAISONS_LIEN[issue]} ({os.readlink(chemin)})")
        elif stat.S_ISREG(etat.st_mode):
            if etat.st_nlink > 1:
                refus.append(f"{relatif}: a hard link")
            total += etat.st_size
        elif not stat.S_ISDIR(etat.st_mode):
            refus.append(f"{relatif}: neither a file, a folder nor a link")
if entrees > 20000:
    refus.append(f"{entrees} entries, more than 20000")
if total > 2 << 30:
    refus.append(f"{total} bytes of files, more than 2 GiB")
for ligne in refus:
    print(f"publier_maj: {ligne}", file=sys.stderr)
sys.exit(1 if refus else 0)
EOF

mkdir -p "$sortie"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

archive="$sortie/Kavro-Linux-x86_64.tar.gz"
# Files, folders and links only (a hard link is stored as a file), writable by the owner only.
tar --sort=name --owner=0 --group=0 --numeric-owner --mode=go-w --format=pax \
    -C "$programme" -czf "$archive" .
if [ "$(stat -c %s "$archive")" -gt $((512 << 20)) ]; then
  rm -f "$archive"
  echo "publier_maj: the archive is larger than 512 MiB" >&2; exit 1
fi
# The archive as every client reads it: its whole gzip stream (each CRC-32 and
# length) and its listing, checked before it is signed.
if ! gzip -t "$archive" 2>"$travail/controle" || ! tar -tzf "$archive" >/dev/null 2>>"$travail/controle"; then
  sed -n 's/^./publier_maj: &/p' "$travail/controle" >&2
  rm -f "$archive"
  echo "publier_maj: the archive made is damaged, nothing was signed" >&2; exit 1
fi
sha256=$(sha256sum "$archive" | cut -d' ' -f1)

printf 'kavro-update-v1\n%s\n%s\n' "$version" "$sha256" > "$travail/message"
openssl pkeyutl -sign -rawin -inkey "$cle" -in "$travail/message" -out "$travail/signature"
signature=$(base64 -w0 "$travail/signature")
publique=$(openssl pkey -in "$cle" -pubout -outform DER | tail -c 32 | base64 -w0)

VERSION="$version" NOTES="$notes" NOTES_FR="$notes_fr" URL="$url" DATE_MAJ="$date_maj" SHA256="$sha256" \
SIGNATURE="$signature" MIN_VERSION="$min_version" TAILLE="$(stat -c %s "$archive")" \
python3 - > "$sortie/version-linux" <<'EOF'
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
# The archive's length: a client short of room does not start a download that would not fit.
manifeste["taille"] = int(os.environ["TAILLE"])
print(json.dumps(manifeste, ensure_ascii=False, indent=2))
EOF

echo "archive:    $archive ($sha256)"
echo "manifest:   $sortie/version-linux"
echo "public key: $publique"
