"""The day cannot be written while a session runs: nothing counted is lost in silence.
A folder put where today's file was is set aside and the day written anew. With the
account folder made unusable, standard error says once that saving fails, the counter
status carries it to the pages, and once the folder is back the day is written with
every second and standard error says it works again. Made unusable once more and the
program asked to quit: standard error says how much counted time could not be written."""
import glob
import json
import os
import re
import shutil
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (INVOQUER, Bureau, BusPrive, DossierDonnees, Verifications, WebDriver,  # noqa: E402
                       attendre, lanceur_avec_erreurs)

ECHEC = "kavro: le temps compté ne peut pas être enregistré ("
RETOUR = "kavro: le temps compté est de nouveau enregistré."
PERTE = re.compile(r"^kavro: (\d+) s de temps compté n'a pas pu être écrit sur le disque\.$")

# The last counter status the page heard.
ECOUTER = """
const fini = arguments[arguments.length - 1];
window.__KAVRO__.listen("compteur", (etat) => { window.__dernierEtat = etat; }).then(() => fini(true));
"""


def lignes(chemin):
    with open(chemin, encoding="utf-8") as f:
        return f.read().splitlines()


def main():
    v = Verifications()
    with Bureau() as bureau, BusPrive() as bus, DossierDonnees() as donnees, \
            tempfile.TemporaryDirectory(prefix="kavro-sauvegarde-") as dossier:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        erreurs = os.path.join(dossier, "stderr.txt")
        open(erreurs, "w").close()
        pilote = WebDriver(donnees)
        pilote.ouvrir_session(programme=lanceur_avec_erreurs(dossier, erreurs))
        try:
            attendre(lambda: pilote.script("return document.readyState === 'complete' && !!window.__KAVRO__;"),
                     delai=30, quoi="the main page")
            assert pilote.script_async(ECOUTER)
            r = pilote.script_async(INVOQUER, "demarrer_session", {})
            assert r["ok"] and r["valeur"]["sessionEnCours"] is True, r
            compte = os.path.join(donnees.chemin, "days", "accounts", "guest")
            jour = os.path.join(compte, time.strftime("%Y-%m-%d") + ".json")
            attendre(lambda: os.path.isfile(jour), quoi="today's file")

            def un_dossier_a_la_place_du_fichier():
                os.remove(jour)
                os.makedirs(os.path.join(jour, "dedans"))
                attendre(lambda: os.path.isfile(jour), delai=40, quoi="today's file written anew")
                mis_de_cote = glob.glob(jour + ".abime-*")
                assert len(mis_de_cote) == 1 and os.path.isdir(os.path.join(mis_de_cote[0], "dedans")), mis_de_cote
            v.verifier("a folder where today's file was is set aside and the day written anew",
                       un_dossier_a_la_place_du_fichier)

            def rendre_le_compte_inutilisable():
                os.rename(compte, compte + ".garde")
                with open(compte, "w") as f:
                    f.write("pas un dossier")

            def rendre_le_compte():
                os.remove(compte)
                os.rename(compte + ".garde", compte)

            def secondes_de_session():
                return pilote.script_async(INVOQUER, "etat_compteur", {})["valeur"]["secondesSession"]

            def dit_une_fois_puis_ecrit_quand_il_peut():
                rendre_le_compte_inutilisable()
                attendre(lambda: any(l.startswith(ECHEC) for l in lignes(erreurs)), delai=40, quoi="the failure line")
                attendre(lambda: (pilote.script("return window.__dernierEtat?.sauvegarde ?? null;") or {})
                         .get("enEchec") is True, quoi="the status saying saving fails")
                # Saves every 15 s: two more fail while the session counts 31 s more, said once.
                depart = secondes_de_session()
                attendre(lambda: secondes_de_session() >= depart + 31, delai=90, quoi="31 more seconds of the session")
                assert sum(l.startswith(ECHEC) for l in lignes(erreurs)) == 1, lignes(erreurs)
                rendre_le_compte()
                attendre(lambda: RETOUR in lignes(erreurs), delai=40, quoi="the line of saving come back")
                with open(jour, encoding="utf-8") as f:
                    session = json.load(f)["sessions"][-1]
                assert session["endReason"] == "interrupted", session
                # The seconds counted while saving failed (31 s and more) are in it.
                assert session["seconds"] >= 31, session
            v.verifier("saving that fails is said once, seen by the pages, and the day written when it can be",
                       dit_une_fois_puis_ecrit_quand_il_peut)

            def au_depart_la_perte_est_dite():
                rendre_le_compte_inutilisable()
                avant = sum(l.startswith(ECHEC) for l in lignes(erreurs))
                attendre(lambda: sum(l.startswith(ECHEC) for l in lignes(erreurs)) > avant, delai=40,
                         quoi="the failure line")
                pid = donnees.pid_en_cours()
                assert pid, "no running instance"
                os.kill(pid, signal.SIGTERM)
                attendre(lambda: any(PERTE.match(l) for l in lignes(erreurs)), delai=20, quoi="the line at quit")
                perdues = int(next(PERTE.match(l) for l in lignes(erreurs) if PERTE.match(l)).group(1))
                assert perdues >= 1, lignes(erreurs)
                rendre_le_compte()
            v.verifier("at quit, the counted time that could not be written is said", au_depart_la_perte_est_dite)
        finally:
            pilote.fermer()
            if os.path.isfile(os.path.join(donnees.chemin, "days", "accounts", "guest")):
                os.remove(os.path.join(donnees.chemin, "days", "accounts", "guest"))
            shutil.rmtree(os.path.join(donnees.chemin, "days", "accounts", "guest.garde"), ignore_errors=True)
    v.terminer()


if __name__ == "__main__":
    main()
