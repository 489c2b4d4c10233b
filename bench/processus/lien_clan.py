#!/usr/bin/env python3
"""Latency of a clan link from a second launch to the main page: the time from
starting `kavro kavro://c/<code>` while Kavro runs to the moment the main page's
listener of "lien-clan" runs (both read on this machine's wall clock). Signed
out the code is only kept; signed in (against the fake server program) the
clan's preview is fetched first. Median and 90th percentile of --fois launches,
beside the time `kavro --version` takes to start and end (the process start that
every second launch pays before it hands its link over).

    python3 bench/processus/lien_clan.py --kavro build/src/kavro [--fois 20]
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

ici = os.path.dirname(os.path.abspath(__file__))
racine = os.path.dirname(os.path.dirname(ici))
sys.path.insert(0, os.path.join(racine, "tests", "e2e"))
from clans_e2e import ServeurClans  # noqa: E402
from kavro_e2e import INVOQUER, Bureau, BusPrive, DossierDonnees, WebDriver, attendre, lancer  # noqa: E402

# Keeps every "lien-clan" payload with the wall-clock time it arrived.
ECOUTER_DATE = """
const fini = arguments[0];
window.__liens = [];
window.__KAVRO__.listen("lien-clan", (charge) => window.__liens.push({ charge, t: Date.now() })).then(() => fini(true));
"""


def latences(pilote, donnees, fois, code):
    mesures = []
    for i in range(fois):
        pilote.script("window.__liens = []; return 1;")
        debut = time.time()
        seconde = lancer(donnees, f"kavro://c/{code}{i:02d}")
        assert seconde.wait(timeout=15) == 0
        recu = attendre(lambda: pilote.script("return window.__liens;"), pas=0.05, quoi="lien-clan")
        mesures.append(recu[0]["t"] / 1000 - debut)
    return mesures


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kavro", required=True)
    p.add_argument("--fois", type=int, default=20)
    a = p.parse_args()
    os.environ["KAVRO_BINAIRE"] = os.path.abspath(a.kavro)
    os.environ.setdefault("KAVRO_SERVEUR_FACTICE", os.path.join(
        os.path.dirname(os.path.abspath(a.kavro)), "..", "tests", "server", "kavro_serveur_factice"))
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurClans() as serveur, \
            DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        serveur.compte("camille@example.com", "correct-horse", "C1", "jeton-c1")
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session()
            attendre(lambda: pilote.script("return document.readyState === 'complete' && !!window.__KAVRO__;"),
                     delai=20, quoi="the main page")
            pilote.script_async(ECOUTER_DATE)
            resultats = {"second launch to lien-clan, signed out (code kept)": latences(pilote, donnees, a.fois, "HORS")}
            r = pilote.script_async(INVOQUER, "connexion", {"email": "camille@example.com", "motDePasse": "correct-horse"})
            assert r["ok"] and r["valeur"]["ok"], r
            resultats["second launch to lien-clan, signed in (preview fetched)"] = latences(pilote, donnees, a.fois, "DANS")
        finally:
            pilote.fermer()
    demarrages = []
    for _ in range(a.fois):
        debut = time.time()
        subprocess.run([os.environ["KAVRO_BINAIRE"], "--version"], capture_output=True, check=True)
        demarrages.append(time.time() - debut)
    resultats["kavro --version alone (process start)"] = demarrages
    for nom, mesures in resultats.items():
        mesures.sort()
        p90 = mesures[min(len(mesures) - 1, int(len(mesures) * 0.9))]
        print(f"{nom}: median {statistics.median(mesures) * 1000:.0f} ms, "
              f"90th percentile {p90 * 1000:.0f} ms, min {mesures[0] * 1000:.0f} ms over {len(mesures)} launches")


if __name__ == "__main__":
    main()
