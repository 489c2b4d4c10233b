"""The real program updates itself: installed as its version with a session
running, it finds a signed mandatory newer build of the program on its server,
installs it, and the same process goes on as the newer version, which arrives
as an update (the session resumed, the main window kept hidden), confirms
after 30 s and keeps one previous version. A download folder left by an earlier
run is gone at start.

Usage: mise_a_jour.py --kavro <program built with the test key> --nouveau <newer build, same key>
                      --cle <their private key> --publier scripts/publier_maj.sh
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
from maj_e2e import InstallationEssai, Sortie, executable_de, veilleurs  # noqa: E402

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


def main():
    programme, nouveau = argument("--kavro"), argument("--nouveau")
    cle, publier = argument("--cle"), argument("--publier")
    v = Verifications()

    def version_avant_tout():
        with tempfile.TemporaryDirectory() as vide:
            donnees = os.path.join(vide, "jamais")
            env = {"PATH": os.environ.get("PATH", ""), "KAVRO_DATA_DIRECTORY": donnees}
            r = subprocess.run([programme, "--version"], env=env, capture_output=True, text=True, timeout=30)
            assert r.returncode == 0 and r.stderr == "" and r.stdout.count("\n") == 1, r
            assert not os.path.exists(donnees), "no data folder for --version"
            with open("/dev/full", "w") as plein:
                r = subprocess.run([programme, "--version"], env=env, stdout=plein, stderr=subprocess.PIPE,
                                   text=True, timeout=30)
            assert r.returncode != 0 and "--version" in r.stderr, r
    v.verifier("--version answers without a display, a data folder or a lock, and fails when it cannot write",
               version_avant_tout)

    with Bureau() as bureau, DossierDonnees() as donnees, \
            InstallationEssai(programme, cle, publier, nouveau=nouveau) as installation:
        ancienne, nouvelle = installation.version, installation.version_nouvelle
        with open(os.path.join(donnees.chemin, "reglages.json"), "w") as f:
            json.dump({"deviceId": "e2e", "serverUrl": installation.serveur.base,
                       "ecrans": {"majSession": passation_recente()}}, f)
        # Left by an earlier run that was killed while it downloaded; and a version older than both.
        oublie = os.path.join(installation.racine, "kavro-update-0b1d4c1e-0000-4000-8000-000000000000")
        os.makedirs(oublie)
        with open(os.path.join(oublie, "Kavro-Linux-x86_64.tar.gz.partiel"), "wb") as f:
            f.write(b"\0" * 4096)
        os.makedirs(os.path.join(installation.racine, "versions", "0.9.0", "bin"))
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
                assert executable_de(kavro.pid).startswith(os.path.join(installation.racine, "versions", ancienne))
            v.verifier(f"installed as versions/{ancienne}, the handed-over session runs", session_reprise_au_demarrage)

            def dossier_oublie_parti():
                attendre(lambda: not os.path.exists(oublie), delai=10, quoi="the forgotten download folder removed")
            v.verifier("the download folder of no running process is removed at start", dossier_oublie_parti)

            def liens_par_current():
                entree = os.path.join(bureau_xdg, "applications", "kavro.desktop")
                attendre(lambda: os.path.exists(entree), quoi="the kavro:// desktop entry")
                with open(entree) as f:
                    exec_ = [ligne for ligne in f.read().splitlines() if ligne.startswith("Exec=")]
                assert exec_ and installation.programme_courant() in exec_[0] and "versions" not in exec_[0], exec_
            v.verifier("the kavro:// entry starts <root>/current/bin/kavro", liens_par_current)

            def remplace_par_la_nouvelle():
                dossier = os.path.join(installation.racine, "versions", nouvelle) + "/"
                attendre(lambda: kavro.poll() is not None or executable_de(kavro.pid).startswith(dossier),
                         delai=120, pas=0.2, quoi=f"the same process running {nouvelle}")
                assert kavro.poll() is None, f"the program ended ({kavro.returncode}): {erreurs.lignes}"
                attendre(lambda: erreurs.compter(LIGNE_REPRISE) == 2, delai=30, quoi="the resume line after the update")
                assert version_de_processus(kavro.pid) == nouvelle
            v.verifier(f"the same process runs the newer build {nouvelle} and resumes the session",
                       remplace_par_la_nouvelle)

            def arrivee_de_la_nouvelle():
                with open(os.path.join(donnees.chemin, "reglages.json")) as f:
                    ecrans = json.load(f)["ecrans"]
                assert ecrans["majArrivee"]["version"] == nouvelle and ecrans["majArrivee"]["auto"] is True, ecrans
                assert ecrans["majEssais"] == f"{nouvelle}|1", ecrans
                assert "majSession" not in ecrans, "used once by the new start"
                archive = f"/Kavro-Linux-x86_64.tar.gz?release={installation.manifeste['sha256']}"
                assert archive in installation.serveur.chemins(), installation.serveur.chemins()
                agents = {agent for _, chemin, agent in installation.serveur.requetes
                          if chemin.startswith(("/version-linux", "/Kavro-Linux-x86_64.tar.gz"))}
                assert agents == {f"Kavro-Linux/{ancienne}"}, agents
                assert installation.cible_courante() == f"versions/{nouvelle}", installation.cible_courante()
                assert not installation.dossiers_telechargement()
                # The new start recognises its own arrival: its main window stays hidden, its bar shows.
                attendre(lambda: len(fenetres_visibles_sur(env, kavro.pid)) == 1, delai=20,
                         quoi="one window: the new bar, the main window kept hidden")
            v.verifier("the arrival is noted and seen by the new version, the download is gone",
                       arrivee_de_la_nouvelle)

            def a_l_essai_puis_confirmee():
                assert os.path.exists(os.path.join(installation.racine, "bascule.json")), "on trial"
                assert veilleurs(installation.racine), "the previous version watches the new one"
                assert installation.versions() == sorted(["0.9.0", ancienne, nouvelle]), installation.versions()
                attendre(lambda: not os.path.exists(os.path.join(installation.racine, "bascule.json")),
                         delai=60, pas=0.5, quoi="the trial confirmed after 30 s")
                attendre(lambda: not veilleurs(installation.racine), delai=10, quoi="the watcher gone")
                assert installation.versions() == sorted([ancienne, nouvelle]), installation.versions()
                assert kavro.poll() is None
            v.verifier("confirmed after 30 s: the watcher leaves, one previous version is kept",
                       a_l_essai_puis_confirmee)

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
            for pid in veilleurs(installation.racine):
                os.kill(pid, signal.SIGKILL)
            print("\n".join(f"stderr: {ligne}" for ligne in erreurs.lignes))
    v.terminer()


def version_de_processus(pid):
    return subprocess.run([executable_de(pid), "--version"], capture_output=True, text=True).stdout.strip()


def fenetres_visibles_sur(env, pid):
    sortie = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "^Kavro$"],
                            env=env, capture_output=True, text=True)
    return sortie.stdout.split()


if __name__ == "__main__":
    main()
