#!/usr/bin/env python3
"""A 42 MB update over a slow link: the real program (built with the test update
key) installs the newer build of itself from a local server that writes the
archive at 200 KB/s, under its own Xvfb. Prints the time from the archive's
first request to the same process running the new version, and the transfer's
own time and rate as the server measured them.

With --tuer-a-moitie the program is killed (SIGKILL) once half the archive has
come and started again at once: the figures are then the time from the first
start, and from the archive's first request, to the new version running, and
the bytes the server sent in all.

Usage (no display needed):
  dbus-run-session -- python3 bench/update/lien_lent.py --kavro build/tests/e2e/kavro_essai_maj \
      --nouveau build/tests/e2e/kavro_essai_maj_suivante --cle build/tests/e2e/cle-essai-maj.pem \
      [--taille 42000000] [--debit 200000] [--tuer-a-moitie]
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
    p.add_argument("--tuer-a-moitie", action="store_true", help="kill the program at half the archive, start it again")
    a = p.parse_args()

    with Bureau() as bureau, DossierDonnees() as donnees, \
            InstallationEssai(os.path.abspath(a.kavro), os.path.abspath(a.cle), os.path.abspath(a.publier),
                              nouveau=os.path.abspath(a.nouveau), taille_archive=a.taille, debit=a.debit) as inst:
        with open(os.path.join(donnees.chemin, "reglages.json"), "w") as f:
            json.dump({"deviceId": "mesure", "serverUrl": inst.serveur.base}, f)
        env = dict(donnees.env, DISPLAY=bureau.affichage, XDG_DATA_HOME=os.path.join(donnees.chemin, "xdg"))

        def lancer():
            return subprocess.Popen([inst.programme_courant()], env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        depart = time.time()
        processus = lancer()
        try:
            archive = "/Kavro-Linux-x86_64.tar.gz"
            demande = attendre(lambda: next((t for t, chemin, _ in inst.serveur.requetes
                                             if chemin.startswith(archive)), None), delai=120, pas=0.05,
                               quoi="the archive asked for")
            limite = 3 * inst.taille() / a.debit + 120
            partie = None
            if a.tuer_a_moitie:
                attendre(lambda: inst.octets_telecharges() >= inst.taille() // 2, delai=limite, pas=0.05,
                         quoi="half the archive downloaded")
                processus.kill()
                processus.wait()
                partie = inst.octets_telecharges()
                processus = lancer()
            nouvelle = os.path.join(inst.racine, "versions", inst.version_nouvelle) + "/"
            attendre(lambda: processus.poll() is not None or executable_de(processus.pid).startswith(nouvelle),
                     delai=limite, pas=0.05, quoi="the new version running")
            if processus.poll() is not None:
                raise SystemExit(f"the program ended ({processus.returncode}): {processus.stderr.read()}")
            fini = time.time()
            demandes = [(c, r) for c, r, _ in inst.serveur.plages if c.startswith(archive)]
            envois = [e for e in inst.serveur.envois if e[0].startswith(archive)]
            debut, fin = min(e[1] for e in envois), max(e[2] for e in envois)
            octets = sum(e[3] for e in envois)
            print(f"archive {inst.taille() / 1e6:.1f} MB at {a.debit / 1e3:.0f} KB/s: "
                  f"{len(demandes)} request(s) {[r or 'whole' for _, r in demandes]}; "
                  f"{octets / 1e6:.2f} MB sent in all ({octets / inst.taille():.3f} x the archive); "
                  f"first byte -> last byte {fin - debut:.1f} s; "
                  f"archive asked -> new version running {fini - demande:.1f} s")
            if partie is not None:
                print(f"killed with {partie / 1e6:.2f} MB downloaded and started again at once: "
                      f"first start -> new version running {fini - depart:.1f} s")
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
