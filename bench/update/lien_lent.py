#!/usr/bin/env python3
"""A 42 MB update over a slow link: the real program (built with the test update
key) installs the newer build of itself from a local server that writes the
archive at 200 KB/s, under its own Xvfb. Prints the time from the archive's
first request to the same process running the new version, and the transfer's
own time and rate as the server measured them.

Usage (no display needed):
  dbus-run-session -- python3 bench/update/lien_lent.py --kavro build/tests/e2e/kavro_essai_maj \
      --nouveau build/tests/e2e/kavro_essai_maj_suivante --cle build/tests/e2e/cle-essai-maj.pem \
      [--taille 42000000] [--debit 200000]
"""
import argparse
import json
import os
import subprocess
import sys
import time

ici = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ici, "..", "..", "tests", "e2e"))
from kavro_e2e import Bureau, DossierDonnees, attendre  # noqa: E402
from maj_e2e import InstallationEssai, executable_de, veilleurs  # noqa: E402


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kavro", required=True)
    p.add_argument("--nouveau", required=True)
    p.add_argument("--cle", required=True)
    p.add_argument("--publier", default=os.path.join(ici, "..", "..", "scripts", "publier_maj.sh"))
    p.add_argument("--taille", type=int, default=42_000_000, help="archive size in bytes")
    p.add_argument("--debit", type=int, default=200_000, help="link rate in bytes per second")
    a = p.parse_args()

    with Bureau() as bureau, DossierDonnees() as donnees, \
            InstallationEssai(os.path.abspath(a.kavro), os.path.abspath(a.cle), os.path.abspath(a.publier),
                              nouveau=os.path.abspath(a.nouveau), taille_archive=a.taille, debit=a.debit) as inst:
        with open(os.path.join(donnees.chemin, "reglages.json"), "w") as f:
            json.dump({"deviceId": "mesure", "serverUrl": inst.serveur.base}, f)
        env = dict(donnees.env, DISPLAY=bureau.affichage, XDG_DATA_HOME=os.path.join(donnees.chemin, "xdg"))
        processus = subprocess.Popen([inst.programme_courant()], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            archive = "/Kavro-Linux-x86_64.tar.gz"
            demande = attendre(lambda: next((t for t, chemin, _ in inst.serveur.requetes
                                             if chemin.startswith(archive)), None), delai=120, pas=0.05,
                               quoi="the archive asked for")
            nouvelle = os.path.join(inst.racine, "versions", inst.version_nouvelle) + "/"
            limite = 3 * inst.taille() / a.debit + 120
            attendre(lambda: processus.poll() is not None or executable_de(processus.pid).startswith(nouvelle),
                     delai=limite, pas=0.05, quoi="the new version running")
            if processus.poll() is not None:
                raise SystemExit(f"the program ended ({processus.returncode}): {processus.stderr.read()}")
            total = time.time() - demande
            demandes = [c for c in inst.serveur.chemins() if c.startswith(archive)]
            _, debut, fin, octets = next(e for e in inst.serveur.envois if e[0].startswith(archive))
            print(f"archive {inst.taille() / 1e6:.1f} MB at {a.debit / 1e3:.0f} KB/s: "
                  f"{len(demandes)} request(s); transfer {fin - debut:.1f} s ({octets / (fin - debut) / 1e3:.0f} KB/s); "
                  f"archive asked -> new version running {total:.1f} s")
        finally:
            processus.terminate()
            try:
                processus.wait(timeout=30)
            except subprocess.TimeoutExpired:
                processus.kill()
            for pid in veilleurs(inst.racine):
                os.kill(pid, 9)


if __name__ == "__main__":
    main()
