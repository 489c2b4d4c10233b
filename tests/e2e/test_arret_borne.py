"""Kavro leaves within 2 s of SIGTERM whatever its threads are doing, and saves the
day first. With a server that accepts connections and never answers, a work session
running and a sign-in in flight: SIGTERM ends the program with status 0 within 2 s,
and today's day file is whole, its running session closed as "interrupted". With a
keyring that never answers while setup reads the session token on the main thread:
SIGTERM still ends it with status 0 within 2 s."""
import glob
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (INVOQUER, Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, a_l_heure,  # noqa: E402
                       arreter, attendre, binaire, lancer)

BORNE = 2.0
EMAIL, MOT_DE_PASSE = "camille@example.com", "correct-horse"
SANS_ATTENDRE = "window.__KAVRO__.invoke(arguments[0], arguments[1]); return 1;"


class ServeurMuet:
    """Accepts every connection on 127.0.0.1, reads what comes, never answers."""

    def __enter__(self):
        self._ecoute = socket.create_server(("127.0.0.1", 0))
        self.base = f"http://127.0.0.1:{self._ecoute.getsockname()[1]}"
        self._ouvertes = []
        self.premieres_lignes = []
        threading.Thread(target=self._accepter, daemon=True).start()
        return self

    def _accepter(self):
        while True:
            try:
                connexion, _ = self._ecoute.accept()
            except OSError:
                return
            self._ouvertes.append(connexion)
            threading.Thread(target=self._lire, args=(connexion,), daemon=True).start()

    def _lire(self, connexion):
        try:
            debut = connexion.recv(4096)
        except OSError:
            return
        self.premieres_lignes.append(debut.split(b"\r\n", 1)[0].decode("latin-1"))

    def __exit__(self, *exc):
        self._ecoute.close()
        for c in self._ouvertes:
            c.close()


def lanceur_qui_note_la_fin(dossier):
    """A program for WebDriver that starts kavro as its child and writes, when it ends,
    its exit status and the instant (the machine's monotonic clock) to fin.json."""
    chemin, sortie = os.path.join(dossier, "kavro-fin.py"), os.path.join(dossier, "fin.json")
    with open(chemin, "w") as f:
        f.write(f"""#!{sys.executable}
import json, subprocess, sys, time
code = subprocess.Popen([{binaire()!r}] + sys.argv[1:]).wait()
with open({sortie!r} + ".tmp", "w") as f:
    json.dump({{"code": code, "fin": time.monotonic()}}, f)
import os
os.replace({sortie!r} + ".tmp", {sortie!r})
""")
    os.chmod(chemin, 0o755)
    return chemin, sortie


def demarrer(donnees, dossier):
    """Kavro under WebDriver through the noting launcher, with a work session running."""
    programme, fin = lanceur_qui_note_la_fin(dossier)
    pilote = WebDriver(donnees)
    pilote.ouvrir_session(programme=programme)
    attendre(lambda: pilote.script("return document.readyState === 'complete' && !!window.__KAVRO__;"),
             delai=30, quoi="the main page")
    r = pilote.script_async(INVOQUER, "demarrer_session", {})
    assert r["ok"] and r["valeur"]["sessionEnCours"] is True, r
    return pilote, fin


def terminer_et_mesurer(donnees, fin):
    """SIGTERM to kavro; (exit status, seconds from the signal to its end, today's sessions)."""
    pid = donnees.pid_en_cours()
    assert pid, "no running instance"
    jour = time.strftime("%Y-%m-%d")
    envoi = time.monotonic()
    os.kill(pid, signal.SIGTERM)
    attendre(lambda: os.path.exists(fin), delai=30, pas=0.02, quoi="kavro to end")
    with open(fin) as f:
        issue = json.load(f)
    fichiers = glob.glob(os.path.join(donnees.chemin, "days", "**", jour + ".json"), recursive=True)
    assert fichiers, f"no day file for {jour}"
    with open(fichiers[0]) as f:
        sessions = json.load(f)["sessions"]  # a whole file: it reads as JSON
    return issue["code"], issue["fin"] - envoi, sessions


def verifier_la_fin(code, duree, sessions):
    assert code == 0, f"exit status {code}"
    assert duree <= BORNE, f"ended {duree:.2f} s after SIGTERM"
    assert sessions and sessions[-1]["endReason"] == "interrupted", sessions


def serveur_muet(v, bureau):
    with ServeurMuet() as muet, BusPrive() as bus, DossierDonnees(muet.base) as donnees, \
            tempfile.TemporaryDirectory(prefix="kavro-arret-", ignore_cleanup_errors=True) as dossier:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        pilote, fin = demarrer(donnees, dossier)
        try:
            def sigterm_pendant_une_connexion():
                pilote.script(SANS_ATTENDRE, "connexion", {"email": EMAIL, "motDePasse": MOT_DE_PASSE})
                attendre(lambda: any(" /login " in l for l in muet.premieres_lignes), quoi="the sign-in at the server")
                code, duree, sessions = terminer_et_mesurer(donnees, fin)
                verifier_la_fin(code, duree, sessions)
                print(f"     ended {duree:.2f} s after SIGTERM")
            v.verifier("a server that never answers, a sign-in in flight: SIGTERM ends kavro within 2 s, "
                       "status 0, the session \"interrupted\" in a whole day file", sigterm_pendant_une_connexion)
        finally:
            pilote.fermer()


def trousseau_muet(v, bureau):
    with BusPrive(trousseau=True) as bus, DossierDonnees() as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        cle = bus.processus[-1]
        # The keyring still owns its name on the bus, and answers nothing more; what is sent
        # to it is watched on the bus.
        cle.send_signal(signal.SIGSTOP)
        ecoute = subprocess.Popen(["dbus-monitor", "--address", bus.adresse, "destination='org.freedesktop.secrets'"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        appels = []
        threading.Thread(target=lambda: appels.extend(l for l in ecoute.stdout if "method call" in l), daemon=True).start()
        kavro = lancer(donnees)
        try:
            def sigterm_pendant_la_lecture_du_jeton():
                # Setup reads the session token on the main thread: the program asks the keyring.
                attendre(lambda: appels, delai=60, quoi="the token read at the keyring")
                envoi = time.monotonic()
                kavro.send_signal(signal.SIGTERM)
                code = kavro.wait(timeout=30)
                duree = time.monotonic() - envoi
                assert code == 0, f"exit status {code}"
                assert duree <= BORNE, f"ended {duree:.2f} s after SIGTERM"
                print(f"     ended {duree:.2f} s after SIGTERM")
            v.verifier("a keyring that never answers holds setup: SIGTERM still ends kavro within 2 s, status 0",
                       sigterm_pendant_la_lecture_du_jeton)
        finally:
            arreter(kavro, ecoute, delai=5)
            cle.send_signal(signal.SIGCONT)


def main():
    # The day file is today's from the start of the session to its save.
    a_l_heure(14)
    v = Verifications()
    with Bureau() as bureau:
        serveur_muet(v, bureau)
        trousseau_muet(v, bureau)
    v.terminer()


if __name__ == "__main__":
    main()
