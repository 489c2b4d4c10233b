"""Sign-in on a bare desktop, with and without a secret service.
Without one (a session bus that starts nothing): `connexion` succeeds, the day's
sync carries the bearer token, no file under the data folder or HOME holds the
token, and standard error says once that the session lasts until Kavro quits.
With a keyring that takes every call and never answers (the one a bus started
for a session without one brings up, unable to ask for its password): start-up
and `connexion` give up on it after 5 s, and the session lives in memory the same way.
With GNOME Keyring on the test's own bus: the token is in the keyring, a restart
comes back signed in, and sign-out removes it."""
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (INVOQUER, Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, attendre,  # noqa: E402
                       fichiers_contenant, lanceur_avec_erreurs)
from serveur_factice import ServeurFactice  # noqa: E402

EMAIL, MOT_DE_PASSE = "camille@example.com", "correct-horse"
LIGNE = "kavro: no keyring on this desktop; the session is kept until Kavro quits"
NOM_SECRET = "Kavro/session"


class Poste:
    """The desktop, the bus, the fake server and a data folder with a HOME of its own;
    Kavro's standard error goes to a file."""

    def __init__(self, bureau, bus, serveur, donnees, maison):
        self.serveur, self.donnees, self.maison = serveur, donnees, maison
        self.erreurs = os.path.join(maison, "kavro-stderr.txt")
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse, HOME=maison,
                           XDG_DATA_HOME=os.path.join(maison, ".local", "share"),
                           XDG_CONFIG_HOME=os.path.join(maison, ".config"),
                           XDG_CACHE_HOME=os.path.join(maison, ".cache"), LANGUAGE="en")

    def demarrer(self):
        """Kavro under WebDriver, its main page ready."""
        pilote = WebDriver(self.donnees)
        pilote.ouvrir_session(programme=lanceur_avec_erreurs(self.maison, self.erreurs))
        attendre(lambda: pilote.script("return document.readyState === 'complete' && !!window.__KAVRO__;"),
                 delai=60, quoi="the main page")
        return pilote

    def arreter(self, pilote):
        """Ends Kavro as the desktop does (SIGTERM), then the WebDriver session."""
        pid = self.donnees.pid_en_cours()
        if pid:
            os.kill(pid, signal.SIGTERM)
            attendre(lambda: not os.path.exists(f"/proc/{pid}"), delai=30, quoi="kavro to quit")
        pilote.fermer()

    def erreur_standard(self):
        with open(self.erreurs) as f:
            return f.read()

    def sync_avec(self, jeton, apres=0.0):
        """A day's sync carrying `jeton`, received after the instant `apres`."""
        def vue():
            return any(r.entetes.get("Authorization") == f"Bearer {jeton}"
                       for r in self.serveur.requetes("POST", "sync", apres=apres))
        attendre(vue, quoi=f"a sync with the token {jeton}")


def connexion(pilote, serveur):
    """Signs in; the session token the server gave."""
    avant = set(serveur.jetons)
    r = pilote.script_async(INVOQUER, "connexion", {"email": EMAIL, "motDePasse": MOT_DE_PASSE})
    assert r["ok"] and r["valeur"]["ok"] is True, r
    (jeton,) = serveur.jetons - avant
    return jeton


def connecte(pilote):
    r = pilote.script_async(INVOQUER, "etat_compte", {})
    assert r["ok"], r
    return r["valeur"]["connecte"]


def sans_service_de_secrets(v, bureau):
    with BusPrive() as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees, \
            tempfile.TemporaryDirectory(prefix="kavro-maison-", ignore_cleanup_errors=True) as maison:
        poste = Poste(bureau, bus, serveur, donnees, maison)
        pilote = poste.demarrer()
        jeton = None
        try:
            def connexion_en_memoire():
                nonlocal jeton
                jeton = connexion(pilote, serveur)
                assert connecte(pilote)
                poste.sync_avec(jeton)
            v.verifier("without a secret service: connexion succeeds and the sync carries the token",
                       connexion_en_memoire)

            def jeton_dans_aucun_fichier():
                assert jeton
                trouves = fichiers_contenant([donnees.chemin, maison], jeton)
                assert not trouves, trouves
            v.verifier("without a secret service: no file under the data folder or HOME holds the token",
                       jeton_dans_aucun_fichier)
        finally:
            poste.arreter(pilote)

        def une_ligne_nommee():
            assert poste.erreur_standard() == LIGNE + "\n", repr(poste.erreur_standard())
        v.verifier("without a secret service: standard error holds the one named line", une_ligne_nommee)


def trousseau_muet(v, bureau):
    with BusPrive() as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees, \
            tempfile.TemporaryDirectory(prefix="kavro-maison-", ignore_cleanup_errors=True) as maison:
        muet = subprocess.Popen(["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "coffre_muet.py"),
                                 bus.adresse], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            attendre(lambda: bus.a_un_proprietaire("org.freedesktop.secrets"), quoi="the silent keyring")
            poste = Poste(bureau, bus, serveur, donnees, maison)
            pilote = poste.demarrer()
            try:
                def connexion_en_six_secondes():
                    debut = time.monotonic()
                    jeton = connexion(pilote, serveur)
                    duree = time.monotonic() - debut
                    assert duree < 6, f"connexion answered after {duree:.1f} s"
                    assert connecte(pilote)
                    poste.sync_avec(jeton)
                v.verifier("a keyring that never answers: connexion answers within 6 s, signed in for the run",
                           connexion_en_six_secondes)

                def deconnexion_sans_attente():
                    debut = time.monotonic()
                    r = pilote.script_async(INVOQUER, "deconnexion", {})
                    assert r["ok"], r
                    assert time.monotonic() - debut < 6
                    assert not connecte(pilote)
                v.verifier("a keyring that never answers: sign-out does not wait on it", deconnexion_sans_attente)
            finally:
                poste.arreter(pilote)

            def une_ligne_nommee():
                assert poste.erreur_standard() == LIGNE + "\n", repr(poste.erreur_standard())
            v.verifier("a keyring that never answers: standard error holds the one named line", une_ligne_nommee)
        finally:
            muet.terminate()
            muet.wait(timeout=10)


def avec_gnome_keyring(v, bureau):
    with BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees, \
            tempfile.TemporaryDirectory(prefix="kavro-maison-", ignore_cleanup_errors=True) as maison:
        poste = Poste(bureau, bus, serveur, donnees, maison)
        jeton = None
        pilote = poste.demarrer()
        try:
            def jeton_au_trousseau():
                nonlocal jeton
                jeton = connexion(pilote, serveur)
                assert bus.secret(NOM_SECRET) == jeton, bus.secret(NOM_SECRET)
            v.verifier("with GNOME Keyring: the token is in the keyring after connexion", jeton_au_trousseau)
        finally:
            poste.arreter(pilote)

        redemarrage = time.time()
        pilote = poste.demarrer()
        try:
            def connecte_au_redemarrage():
                assert connecte(pilote)
                poste.sync_avec(jeton, apres=redemarrage)
            v.verifier("with GNOME Keyring: a restart comes back signed in", connecte_au_redemarrage)

            def deconnexion_efface():
                r = pilote.script_async(INVOQUER, "deconnexion", {})
                assert r["ok"], r
                assert not connecte(pilote)
                assert bus.secret(NOM_SECRET) is None, bus.secret(NOM_SECRET)
            v.verifier("with GNOME Keyring: sign-out removes the token from the keyring", deconnexion_efface)
        finally:
            poste.arreter(pilote)

        def rien_sur_l_erreur_standard():
            assert poste.erreur_standard() == "", repr(poste.erreur_standard())
        v.verifier("with GNOME Keyring: nothing on standard error", rien_sur_l_erreur_standard)


def main():
    v = Verifications()
    with Bureau() as bureau:
        sans_service_de_secrets(v, bureau)
        trousseau_muet(v, bureau)
        avec_gnome_keyring(v, bureau)
    v.terminer()


if __name__ == "__main__":
    main()
