#!/usr/bin/env python3
"""Hostile server replies against the real program, signed in against the fake
server of the end-to-end tests, on its own Xvfb with openbox:

- peak memory (VmHWM of the kavro process) while a 200 MB reply is refused, its
  length said or streamed in chunks, to sign-in and to the clan list;
- the longest main-loop pause while the hostile table runs: the main page calls
  a main-thread command (`micro_allume`) back to back and keeps the longest
  round trip (bridge and main loop together, so an upper bound of the pause),
  while every kind of call gets replies nested 100 000 deep, 200 MB long (said
  or streamed), broken or of the wrong type, and a 4 MB clan preview goes to the
  page through the "lien-clan" event; beside the longest one over 30 s at rest
  just before, which tells what the machine's load alone gives.

    dbus-run-session -- python3 bench/server/reponses_hostiles.py --kavro build/src/kavro \\
        [--avant <other kavro>] [--fois 3]

With --tours N it measures instead the memory kept afterwards: the resident set
(VmRSS) signed in and settled, after N rounds of large replies refused at their
cap (sign-in and a page's room call streamed 1 GB, clan list 200 MB of said
length), and after 60 s at rest.

With --avant the other build gets the same table without the deep reply (an
older build may die of it).
"""
import argparse
import contextlib
import os
import statistics
import sys
import time

ici = os.path.dirname(os.path.abspath(__file__))
racine = os.path.dirname(os.path.dirname(ici))
sys.path.insert(0, os.path.join(racine, "tests", "e2e"))
from kavro_e2e import INVOQUER, Bureau, BusPrive, DossierDonnees, WebDriver, attendre, lancer  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402

EMAIL, MOT_DE_PASSE = "camille@example.com", "correct-horse"
GRAND = 200 << 20

# Calls a main-thread command back to back until told to stop; keeps the longest round trip.
SONDE = """
window.__sonde = { max: 0, n: 0, fin: false };
(async () => {
  while (!window.__sonde.fin) {
    const t0 = performance.now();
    try { await window.__KAVRO__.invoke("micro_allume", {}); } catch (e) {}
    const d = performance.now() - t0;
    window.__sonde.n += 1;
    if (d > window.__sonde.max) window.__sonde.max = d;
    await new Promise((r) => setTimeout(r, 2));
  }
})();
return 1;
"""

HOSTILES = (
    ("nested 100000 deep", {"brut": b"[" * 100000 + b"]" * 100000}),
    ("200 MB, length said", {"flux": GRAND}),
    ("200 MB, streamed", {"flux": GRAND, "annoncer": False}),
    ("broken JSON", {"brut": b'{"a":[1,2'}),
    ("wrong type", {"brut": b'[1,"x",null]'}),
    ("empty", {"brut": b""}),
)

# (method, path of the fake server, command, its arguments)
APPELS = (
    ("POST", "login", "connexion", {"email": EMAIL, "motDePasse": MOT_DE_PASSE}),
    ("GET", "clans", "relire_clans", {}),
    ("GET", "clan-preview", "ouvrir_lien", {"lien": "kavro://c/HOSTILE"}),
    ("POST", "clan", "creer_clan", {"nom": "Loups"}),
    ("GET", "api/room", "api", {"methode": "GET", "chemin": "api/room", "corps": None, "public": None}),
    ("GET", "clan-board", "etat_compte", {}),
)


def invoquer(pilote, commande, args):
    """The command's answer through the page, waited for as long as the page waits."""
    return pilote.requete("POST", f"/session/{pilote.session}/execute/async",
                          {"script": INVOQUER, "args": [commande, args]}, delai=200)


def vm(pid, cle):
    with open(f"/proc/{pid}/status") as f:
        for ligne in f:
            if ligne.startswith(cle + ":"):
                return int(ligne.split()[1]) / 1024
    return 0.0


@contextlib.contextmanager
def programme_connecte(programme, bureau, bus):
    """`programme` started against a fake server and signed in: (serveur, donnees, pilote, pid)."""
    os.environ["KAVRO_BINAIRE"] = programme
    with ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse, LANGUAGE="en")
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session(programme=programme)
            # An older build may take long over a 200 MB reply: the page waits for it.
            pilote.requete("POST", f"/session/{pilote.session}/timeouts", {"script": 180000})
            attendre(lambda: pilote.script("return document.readyState === 'complete' && !!window.__KAVRO__;"),
                     delai=30, quoi="the main page")
            r = pilote.script_async(INVOQUER, "connexion", {"email": EMAIL, "motDePasse": MOT_DE_PASSE})
            assert r["ok"] and r["valeur"]["ok"], r
            yield serveur, donnees, pilote, attendre(donnees.pid_en_cours, quoi="the running instance")
        finally:
            pilote.fermer()


def une_mesure(programme, bureau, bus, profond=True):
    resultats = {}
    with programme_connecte(programme, bureau, bus) as (serveur, donnees, pilote, pid):
        time.sleep(5)  # the sign-in's own reads settle

        avant = vm(pid, "VmHWM")
        for nom, annoncer in (("length said", True), ("streamed", False)):
            serveur.repondre("POST", "login", flux=GRAND, annoncer=annoncer)
            invoquer(pilote, "connexion", {"email": EMAIL, "motDePasse": MOT_DE_PASSE})
            serveur.repondre("GET", "clans", flux=GRAND, annoncer=annoncer)
            invoquer(pilote, "relire_clans", {})
        resultats["peak memory before the 200 MB replies (MB)"] = avant
        resultats["peak memory after them (MB)"] = vm(pid, "VmHWM")

        pilote.script(SONDE)
        time.sleep(30)
        repos = pilote.script("const s = window.__sonde; const m = s.max; s.max = 0; return m;")
        resultats["longest round trip of a main-thread command, 30 s at rest (ms)"] = repos
        debut = time.monotonic()
        for nom, reponse in HOSTILES:
            if not profond and nom.startswith("nested"):
                continue
            for methode, chemin, commande, args in APPELS:
                serveur.repondre(methode, chemin, **reponse)
                invoquer(pilote, commande, args)
            # The same through a second launch: the preview goes to the page as "lien-clan".
            serveur.repondre("GET", "clan-preview", **reponse)
            lancer(donnees, "kavro://c/HOSTILE").wait(timeout=15)
        # A large but valid preview handed to the page.
        serveur.repondre("GET", "clan-preview", corps={"id": "k", "name": "x" * (4 << 20)})
        lancer(donnees, "kavro://c/GRAND").wait(timeout=15)
        time.sleep(3)
        sonde = pilote.script("window.__sonde.fin = true; return window.__sonde;")
        resultats["hostile table (s)"] = time.monotonic() - debut
        resultats["main-thread command round trips"] = sonde["n"]
        resultats["longest round trip of a main-thread command (ms)"] = sonde["max"]
        resultats["peak memory at the end (MB)"] = vm(pid, "VmHWM")
        resultats["resident memory at the end (MB)"] = vm(pid, "VmRSS")
        assert os.path.exists(f"/proc/{pid}"), "kavro is gone"
    return resultats


def memoire_gardee(programme, bureau, bus, tours, repos=60):
    """Resident set before and after `tours` rounds of capped large replies, then after `repos` s at rest."""
    resultats = {}
    with programme_connecte(programme, bureau, bus) as (serveur, donnees, pilote, pid):
        time.sleep(repos)  # the start and the sign-in settle
        resultats["resident set, signed in and settled (MB)"] = vm(pid, "VmRSS")
        debut = time.monotonic()
        for _ in range(tours):
            serveur.repondre("POST", "login", flux=1 << 30, annoncer=False)
            invoquer(pilote, "connexion", {"email": EMAIL, "motDePasse": MOT_DE_PASSE})
            serveur.repondre("GET", "clans", flux=GRAND, annoncer=True)
            invoquer(pilote, "relire_clans", {})
            serveur.repondre("GET", "api/room", flux=1 << 30, annoncer=False)
            invoquer(pilote, "api", APPELS[4][3])
        resultats[f"{tours} rounds (s)"] = time.monotonic() - debut
        resultats[f"resident set after {tours} rounds (MB)"] = vm(pid, "VmRSS")
        time.sleep(repos)
        resultats[f"resident set after {repos} s at rest (MB)"] = vm(pid, "VmRSS")
        resultats["peak (MB)"] = vm(pid, "VmHWM")
        assert os.path.exists(f"/proc/{pid}"), "kavro is gone"
    return resultats


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kavro", required=True)
    p.add_argument("--avant", help="another kavro build, measured in the same runs")
    p.add_argument("--fois", type=int, default=3)
    p.add_argument("--tours", type=int, default=0, help="measure the memory kept after this many rounds instead")
    a = p.parse_args()
    sys.argv = sys.argv[:1]  # the e2e helpers read --kavro first: each run names its program itself
    programmes = {"this build": os.path.abspath(a.kavro)}
    if a.avant:
        programmes["--avant"] = os.path.abspath(a.avant)
    mesures = {nom: [] for nom in programmes}
    with Bureau() as bureau, BusPrive() as bus:
        for _ in range(a.fois):
            for nom, programme in programmes.items():
                # An older build may die of the deep reply: it is left out there.
                if a.tours:
                    mesures[nom].append(memoire_gardee(programme, bureau, bus, a.tours))
                else:
                    mesures[nom].append(une_mesure(programme, bureau, bus, profond=nom == "this build"))
    for nom, series in mesures.items():
        print(f"{nom} ({len(series)} runs, median):")
        for cle in series[0]:
            print(f"  {cle}: {statistics.median(s[cle] for s in series):.0f}")


if __name__ == "__main__":
    main()
