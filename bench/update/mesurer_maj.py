#!/usr/bin/env python3
"""Time from the automatic task's install decision to the first command that the
new version's main page has answered, on the real program (the program built
with the test update key, tests/e2e/kavro_essai_maj), under its own Xvfb.

The decision is taken from the update server's side: the archive is asked for
right after it (the check, the decision and the first install steps take a few
milliseconds). The automatic install waits 4 s before its last gating check, as
it is asked to; the figure is given with and without that wait.

Usage (no display needed):
  dbus-run-session -- python3 bench/update/mesurer_maj.py --kavro build/tests/e2e/kavro_essai_maj \
      --nouveau build/tests/e2e/kavro_essai_maj_suivante --cle build/tests/e2e/cle-essai-maj.pem [--fois 3]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

ici = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ici, "..", "..", "tests", "e2e"))
from kavro_e2e import Bureau, DossierDonnees, attendre  # noqa: E402
from maj_e2e import InstallationEssai  # noqa: E402

ATTENTE_AUTOMATIQUE = 4.0


def executable_de(pid):
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return ""


def une_mesure(kavro, nouveau, cle, publier):
    with Bureau() as bureau, DossierDonnees() as donnees, InstallationEssai(kavro, cle, publier, nouveau=nouveau) as installation:
        with open(os.path.join(donnees.chemin, "reglages.json"), "w") as f:
            json.dump({"deviceId": "mesure", "serverUrl": installation.serveur.base}, f)
        repere = os.path.join(donnees.chemin, "premiere-reponse")
        env = dict(donnees.env, DISPLAY=bureau.affichage, KAVRO_MESURE_DEMARRAGE=repere,
                   XDG_DATA_HOME=os.path.join(donnees.chemin, "xdg"))
        processus = subprocess.Popen([installation.programme_courant()], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            archive = "/Kavro-Linux-x86_64.tar.gz"
            demande = attendre(lambda: next((t for t, chemin, _ in installation.serveur.requetes
                                             if chemin.startswith(archive)), None), delai=90, pas=0.01,
                               quoi="the archive asked for")
            nouvelle = os.path.join(installation.racine, "versions", installation.version_nouvelle) + "/"
            attendre(lambda: executable_de(processus.pid).startswith(nouvelle), delai=60, pas=0.005,
                     quoi="the new version running")
            remplacee = time.time()

            def reponse_apres():
                try:
                    with open(repere) as f:
                        t = float(f.read().strip() or 0)
                except (OSError, ValueError):
                    return None
                return t if t > demande else None
            premiere = attendre(reponse_apres, delai=60, pas=0.01, quoi="the new version's first answered command")
            taille = os.path.getsize(os.path.join(installation.publie, "Kavro-Linux-x86_64.tar.gz"))
            return premiere - demande, remplacee - demande, taille
        finally:
            processus.terminate()
            processus.wait(timeout=20)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kavro", required=True)
    p.add_argument("--nouveau", required=True, help="the newer build it installs")
    p.add_argument("--cle", required=True)
    p.add_argument("--publier", default=os.path.join(ici, "..", "..", "scripts", "publier_maj.sh"))
    p.add_argument("--fois", type=int, default=3)
    a = p.parse_args()
    totaux, exec_ = [], []
    for i in range(a.fois):
        total, remplacee, taille = une_mesure(os.path.abspath(a.kavro), os.path.abspath(a.nouveau),
                                              os.path.abspath(a.cle), os.path.abspath(a.publier))
        totaux.append(total)
        exec_.append(remplacee)
        print(f"run {i + 1}: decision -> new version's first answered command {total:.2f} s "
              f"(the process runs the new version after {remplacee:.2f} s; archive {taille / 1e6:.1f} MB)")
    m = statistics.median(totaux)
    print(f"median: {m:.2f} s, of which {ATTENTE_AUTOMATIQUE:.0f} s is the automatic install's wait "
          f"({m - ATTENTE_AUTOMATIQUE:.2f} s without it); exec after {statistics.median(exec_):.2f} s")


if __name__ == "__main__":
    main()
