#!/usr/bin/env python3
"""CPU of the whole kavro process under Xvfb and openbox, read from /proc:
60 s idle with the bar shown (the per-second loop and the bar follower at 30
ticks a second), then 60 s with a running session (handed over as by an update)
and the pointer moved every 3 s; the day file then shows that session.

    python3 bench/processus/cpu_kavro.py --kavro build/src/kavro
"""
import os
import subprocess
import sys
import time

racine = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(racine, "tests", "e2e"))
import glob  # noqa: E402
import json  # noqa: E402
import signal  # noqa: E402

from kavro_e2e import Bureau, DossierDonnees, attendre, lancer  # noqa: E402

DUREE = float(os.environ.get("KAVRO_DUREE_MESURE", "60"))


def temps_cpu(pid):
    with open(f"/proc/{pid}/stat") as f:
        champs = f.read().rsplit(")", 1)[1].split()
    return (int(champs[11]) + int(champs[12])) / os.sysconf("SC_CLK_TCK")


def mesurer(pid, duree, pendant=None):
    debut_cpu, debut = temps_cpu(pid), time.monotonic()
    while time.monotonic() - debut < duree:
        if pendant:
            pendant()
        time.sleep(3)
    return (temps_cpu(pid) - debut_cpu) / (time.monotonic() - debut) * 100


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


def une_mesure(bureau, avec_session):
    with DossierDonnees() as donnees:
        donnees.env.update(DISPLAY=bureau.affichage)
        if avec_session:
            with open(os.path.join(donnees.chemin, "reglages.json"), "w") as f:
                json.dump({"serverUrl": "http://127.0.0.1:9", "ecrans": {"majSession": session_reprise()}}, f)
        kavro = lancer(donnees)
        try:
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")
            time.sleep(5)
            position = [0]

            def bouger():
                position[0] = (position[0] + 37) % 500
                subprocess.run(["xdotool", "mousemove", str(400 + position[0]), "500"], env=bureau.env)
            cpu = mesurer(pid, DUREE, bouger if avec_session else None)
        finally:
            kavro.send_signal(signal.SIGTERM)
            kavro.wait(timeout=30)
        sessions = []
        for f in glob.glob(os.path.join(donnees.chemin, "days", "**", "*.json"), recursive=True):
            with open(f) as jour:
                sessions += json.load(jour).get("sessions", [])
        return cpu, sessions


def main():
    with Bureau() as bureau:
        repos, _ = une_mesure(bureau, False)
        print(f"idle, bar shown, no session: {repos:.3f} % of one core over {DUREE:.0f} s")
        travail, sessions = une_mesure(bureau, True)
        print(f"session running, pointer moved every 3 s: {travail:.3f} % of one core over {DUREE:.0f} s "
              f"(sessions in the day file: {[(s.get('seconds'), s.get('endReason')) for s in sessions]})")


if __name__ == "__main__":
    main()
