#!/usr/bin/env python3
"""CPU of the kavro process and of the WebKit processes it started, under Xvfb
and openbox, read from /proc:
- at rest with the bar shown and no session;
- with a running session (handed over as by an update) and the pointer moved
  every 3 s; the day file then shows that session.
Each figure is the median of --fois runs of --duree seconds. With --avant, a
second program (such as today's main) is measured in the same runs,
alternating with the first, so both see the same machine.

    dbus-run-session -- python3 bench/processus/cpu_kavro.py --kavro build/src/kavro [--avant old/kavro]
"""
import argparse
import glob
import json
import os
import signal
import statistics
import subprocess
import sys
import time

ici = os.path.dirname(os.path.abspath(__file__))
racine = os.path.dirname(os.path.dirname(ici))
sys.path.insert(0, os.path.join(racine, "tests", "e2e"))
sys.path.insert(0, ici)
from kavro_e2e import Bureau, DossierDonnees, attendre  # noqa: E402
from lecture_proc import descendants, temps_cpu  # noqa: E402


def session_reprise():
    """A running session handed over as by an update, so the counter counts from the start."""
    maintenant = time.time()
    jour = time.strftime("%Y-%m-%d", time.localtime(maintenant))
    debut = maintenant - 600
    return {"jour": jour, "a": maintenant - 5, "debut": debut, "secondes": 595,
            "intervalles": [{"start": int(debut), "end": int(maintenant - 5)}],
            "pause": False, "debutPause": None, "pauseDeGroupe": False, "verrouille": False,
            "verrouilleA": None, "derniereActiviteVerrouillee": None, "travaille": True,
            "app": "Code", "site": None, "tache": "", "tampon": []}


def mesurer(pid, duree, pendant=None):
    """% of one core used by `pid` and, apart, by all it started, over `duree` seconds."""
    enfants = descendants(pid)
    debut = time.monotonic()
    propre = temps_cpu(pid)
    autres = {e: temps_cpu(e) for e in enfants}
    while time.monotonic() - debut < duree:
        if pendant:
            pendant()
        time.sleep(min(3, max(0.0, duree - (time.monotonic() - debut))))
    ecoule = time.monotonic() - debut
    propre = temps_cpu(pid) - propre
    autres = sum(temps_cpu(e) - t for e, t in autres.items())
    return propre / ecoule * 100, autres / ecoule * 100


def une_mesure(binaire, bureau, avec_session, duree):
    with DossierDonnees() as donnees:
        donnees.env.update(DISPLAY=bureau.affichage)
        if avec_session:
            with open(os.path.join(donnees.chemin, "reglages.json"), "w") as f:
                json.dump({"serverUrl": "http://127.0.0.1:9", "ecrans": {"majSession": session_reprise()}}, f)
        kavro = subprocess.Popen([binaire], env=donnees.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")
            time.sleep(5)
            position = [0]

            def bouger():
                position[0] = (position[0] + 37) % 500
                subprocess.run(["xdotool", "mousemove", str(400 + position[0]), "500"], env=bureau.env)
            cpu = mesurer(pid, duree, bouger if avec_session else None)
        finally:
            kavro.send_signal(signal.SIGTERM)
            kavro.wait(timeout=30)
        sessions = []
        for f in glob.glob(os.path.join(donnees.chemin, "days", "**", "*.json"), recursive=True):
            with open(f) as jour:
                sessions += json.load(jour).get("sessions", [])
        return cpu, sessions


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kavro", required=True)
    p.add_argument("--avant", help="another build measured in the same runs (today's main)")
    p.add_argument("--fois", type=int, default=5)
    p.add_argument("--duree", type=float, default=float(os.environ.get("KAVRO_DUREE_MESURE", "60")))
    a = p.parse_args()
    binaires = {"this build": os.path.abspath(a.kavro)}
    if a.avant:
        binaires["before"] = os.path.abspath(a.avant)
    cas = {"at rest, bar shown, no session": False, "session running, pointer moved every 3 s": True}
    resultats = {(b, c): [] for b in binaires for c in cas}
    with Bureau() as bureau:
        for i in range(a.fois):
            for c, avec_session in cas.items():
                for b, binaire in binaires.items():
                    (kavro, webkit), sessions = une_mesure(binaire, bureau, avec_session, a.duree)
                    resultats[(b, c)].append((kavro, webkit))
                    fin = f" (sessions in the day file: {[(s.get('seconds'), s.get('endReason')) for s in sessions]})" \
                        if avec_session else ""
                    print(f"run {i + 1}, {b}, {c}: kavro {kavro:.3f} %, WebKit processes {webkit:.3f} %{fin}",
                          flush=True)
    print(f"medians over {a.fois} runs of {a.duree:.0f} s (% of one core):")
    for c in cas:
        for b in binaires:
            valeurs = resultats[(b, c)]
            print(f"  {c}, {b}: kavro {statistics.median(v[0] for v in valeurs):.3f} %, "
                  f"WebKit processes {statistics.median(v[1] for v in valeurs):.3f} %")


if __name__ == "__main__":
    main()
