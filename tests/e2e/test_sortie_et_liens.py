"""A session handed over by an update is resumed at start, a second launch
with a kavro:// link reaches the running instance and brings its main window
up, and SIGTERM saves the running session as "interrupted"."""
import glob
import json
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import Bureau, DossierDonnees, Verifications, attendre, fenetres_visibles, lancer  # noqa: E402


def passation_recente():
    maintenant = time.time()
    jour = time.strftime("%Y-%m-%d", time.localtime(maintenant))
    debut = maintenant - 600
    return jour, {
        "jour": jour, "a": maintenant - 5, "debut": debut, "secondes": 595,
        "intervalles": [{"start": int(debut), "end": int(maintenant - 5)}],
        "pause": False, "debutPause": None, "pauseDeGroupe": False, "verrouille": False,
        "verrouilleA": None, "derniereActiviteVerrouillee": None, "travaille": True,
        "app": "Code", "site": None, "tache": "", "tampon": [],
    }


def main():
    v = Verifications()
    # A display of its own: on a display left idle for minutes the resumed session
    # would meet the red screen at once.
    with Bureau() as bureau:
        os.environ["DISPLAY"] = bureau.affichage
        executer(v)
    v.terminer()


def executer(v):
    with DossierDonnees() as donnees:
        jour, passation = passation_recente()
        with open(os.path.join(donnees.chemin, "reglages.json"), "w") as f:
            json.dump({"deviceId": "e2e", "ecrans": {"majSession": passation}}, f)

        # The shared display may have had no input for minutes (earlier tests run on
        # their own): a nudge of the pointer, so the resumed session is not idle.
        subprocess.run(["xdotool", "mousemove_relative", "--", "1", "1"], check=False)
        kavro = lancer(donnees, "--au-demarrage")
        try:
            def seule_la_barre():
                attendre(lambda: donnees.pid_en_cours() == kavro.pid and os.path.exists(donnees.prise()),
                         quoi="the lock and the socket")
                attendre(lambda: len(fenetres_visibles(kavro.pid)) >= 1, quoi="the bar")
                time.sleep(1)  # a main window that setup would show comes with the bar: none does meanwhile
                assert len(fenetres_visibles(kavro.pid)) == 1, fenetres_visibles(kavro.pid)
            v.verifier("started at sign-in: only the bar shows", seule_la_barre)

            def lien_transmis():
                seconde = lancer(donnees, "KAVRO://c/ESSAI")
                assert seconde.wait(timeout=15) == 0, seconde.stderr.read()
                attendre(lambda: len(fenetres_visibles(kavro.pid)) >= 2, quoi="the main window brought up")
            v.verifier("a second launch with a link reaches the running instance", lien_transmis)

            def sigterm_sauve_la_session():
                kavro.send_signal(signal.SIGTERM)
                assert kavro.wait(timeout=15) == 0
                erreurs = kavro.stderr.read().decode()
                assert "kavro: session d'avant la mise à jour reprise\n" in erreurs, erreurs
                fichiers = glob.glob(os.path.join(donnees.chemin, "days", "**", jour + ".json"), recursive=True)
                assert fichiers, os.listdir(donnees.chemin)
                with open(fichiers[0]) as f:
                    sessions = json.load(f)["sessions"]
                assert sessions and sessions[-1]["endReason"] == "interrupted", sessions
                assert sessions[-1]["seconds"] >= 595, sessions
                with open(os.path.join(donnees.chemin, "reglages.json")) as f:
                    assert "majSession" not in json.load(f)["ecrans"]
            v.verifier("SIGTERM during a session leaves it \"interrupted\" in the day file", sigterm_sauve_la_session)
        finally:
            if kavro.poll() is None:
                kavro.kill()
            kavro.wait()


if __name__ == "__main__":
    main()
