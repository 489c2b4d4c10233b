"""The real program updates itself: installed as versions/1.23.1 with a session
running, it finds a signed mandatory 1.24.0 on its server, installs it, and the
same process goes on as 1.24.0 with the session resumed.

Usage: mise_a_jour.py --kavro <program built with the test key> --cle <its private key> --publier scripts/publier_maj.sh
"""
import json
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import Bureau, DossierDonnees, Verifications, attendre, capture  # noqa: E402
from maj_e2e import InstallationEssai  # noqa: E402

LIGNE_REPRISE = "kavro: session d'avant la mise à jour reprise"


def argument(nom):
    return os.path.abspath(sys.argv[sys.argv.index(nom) + 1])


def passation_recente():
    maintenant = time.time()
    jour = time.strftime("%Y-%m-%d", time.localtime(maintenant))
    debut = maintenant - 600
    return {
        "jour": jour, "a": maintenant - 2, "debut": debut, "secondes": 598,
        "intervalles": [{"start": int(debut), "end": int(maintenant - 2)}],
        "pause": False, "debutPause": None, "pauseDeGroupe": False, "verrouille": False,
        "verrouilleA": None, "derniereActiviteVerrouillee": None, "travaille": True,
        "app": "Code", "site": None, "tache": "", "tampon": [],
    }


class Sortie:
    """The lines a process writes on standard error, read as they come."""

    def __init__(self, flux):
        self.lignes = []
        self.fil = threading.Thread(target=self._lire, args=(flux,), daemon=True)
        self.fil.start()

    def _lire(self, flux):
        for ligne in iter(flux.readline, b""):
            self.lignes.append(ligne.decode(errors="replace").rstrip("\n"))

    def compter(self, texte):
        return sum(1 for ligne in self.lignes if ligne == texte)


def executable_de(pid):
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return ""


def main():
    programme, cle, publier = argument("--kavro"), argument("--cle"), argument("--publier")
    v = Verifications()

    def version_avant_tout():
        with tempfile.TemporaryDirectory() as vide:
            donnees = os.path.join(vide, "jamais")
            env = {"PATH": os.environ.get("PATH", ""), "KAVRO_DATA_DIRECTORY": donnees}
            r = subprocess.run([programme, "--version"], env=env, capture_output=True, text=True, timeout=10)
            assert (r.returncode, r.stdout, r.stderr) == (0, "1.23.1\n", ""), r
            assert not os.path.exists(donnees), "no data folder for --version"
    v.verifier("--version answers without a display, a data folder or a lock", version_avant_tout)

    with Bureau() as bureau, DossierDonnees() as donnees, InstallationEssai(programme, cle, publier) as installation:
        with open(os.path.join(donnees.chemin, "reglages.json"), "w") as f:
            json.dump({"deviceId": "e2e", "serverUrl": installation.serveur.base,
                       "ecrans": {"majSession": passation_recente()}}, f)
        bureau_xdg = os.path.join(donnees.chemin, "xdg")
        env = dict(donnees.env, DISPLAY=bureau.affichage, XDG_DATA_HOME=bureau_xdg)
        kavro = subprocess.Popen([installation.programme_courant()], env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        erreurs = Sortie(kavro.stderr)
        actif = threading.Event()

        def bouger():  # the user keeps working: the session stays busy
            while not actif.wait(2):
                subprocess.run(["xdotool", "mousemove_relative", "--", "3", "0"], env=env, capture_output=True)
                subprocess.run(["xdotool", "mousemove_relative", "--", "-3", "0"], env=env, capture_output=True)
        threading.Thread(target=bouger, daemon=True).start()
        try:
            def session_reprise_au_demarrage():
                attendre(lambda: erreurs.compter(LIGNE_REPRISE) == 1, delai=30, quoi="the first resume line")
                assert executable_de(kavro.pid).startswith(os.path.join(installation.racine, "versions", "1.23.1"))
            v.verifier("installed as versions/1.23.1, the handed-over session runs", session_reprise_au_demarrage)

            def liens_par_current():
                entree = os.path.join(bureau_xdg, "applications", "kavro.desktop")
                attendre(lambda: os.path.exists(entree), quoi="the kavro:// desktop entry")
                with open(entree) as f:
                    exec_ = [ligne for ligne in f.read().splitlines() if ligne.startswith("Exec=")]
                assert exec_ and installation.programme_courant() in exec_[0] and "versions" not in exec_[0], exec_
            v.verifier("the kavro:// entry starts <root>/current/bin/kavro", liens_par_current)

            def remplace_par_1_24_0():
                nouvelle = os.path.join(installation.racine, "versions", "1.24.0") + "/"
                attendre(lambda: kavro.poll() is not None or executable_de(kavro.pid).startswith(nouvelle),
                         delai=90, pas=0.2, quoi="the same process running 1.24.0")
                assert kavro.poll() is None, f"the program ended ({kavro.returncode}): {erreurs.lignes}"
                attendre(lambda: erreurs.compter(LIGNE_REPRISE) == 2, delai=30, quoi="the resume line after the update")
            v.verifier("within 90 s the same process runs 1.24.0 and resumes the session", remplace_par_1_24_0)

            def traces_de_l_installation():
                assert installation.cible_courante() == "versions/1.24.0", installation.cible_courante()
                assert sorted(os.listdir(os.path.join(installation.racine, "versions"))) == ["1.23.1", "1.24.0"]
                assert not [n for n in os.listdir(installation.racine) if n.startswith("kavro-update-")]
                with open(os.path.join(donnees.chemin, "reglages.json")) as f:
                    ecrans = json.load(f)["ecrans"]
                assert ecrans["majArrivee"]["version"] == "1.24.0" and ecrans["majArrivee"]["auto"] is True, ecrans
                assert ecrans["majEssais"] == "1.24.0|1", ecrans
                assert "majSession" not in ecrans, "used once by the new start"
                archive = f"/Kavro-Linux-x86_64.tar.gz?release={installation.manifeste['sha256']}"
                assert archive in installation.serveur.chemins(), installation.serveur.chemins()
                agents = {agent for _, chemin, agent in installation.serveur.requetes
                          if chemin.startswith(("/version-linux", "/Kavro-Linux-x86_64.tar.gz"))}
                assert agents == {"Kavro-Linux/1.23.1"}, agents
            v.verifier("current names 1.24.0, the arrival is noted, the download is gone", traces_de_l_installation)

            def plus_de_fenetre_ancienne():
                # The new start shows its bar and its main window; the old ones left with the old image.
                attendre(lambda: len(fenetres_visibles_sur(env, kavro.pid)) == 2, delai=20,
                         quoi="two windows: the new bar and main window")
            v.verifier("no window of the replaced program is left", plus_de_fenetre_ancienne)

            def photo_apres():
                sortie = os.path.join(os.getcwd(), "apres-mise-a-jour.png")
                capture(env, 0, 0, 1600, 900, sortie)
                print(f"screenshot: {sortie}")
            v.verifier("a screenshot after the update", photo_apres)

            def quitte_proprement():
                kavro.send_signal(signal.SIGTERM)
                assert kavro.wait(timeout=20) == 0
            v.verifier("the updated program ends on SIGTERM with status 0", quitte_proprement)
        finally:
            actif.set()
            if kavro.poll() is None:
                kavro.kill()
            kavro.wait()
            print("\n".join(f"stderr: {ligne}" for ligne in erreurs.lignes))
    v.terminer()


def fenetres_visibles_sur(env, pid):
    sortie = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "^Kavro$"],
                            env=env, capture_output=True, text=True)
    return sortie.stdout.split()


if __name__ == "__main__":
    main()
