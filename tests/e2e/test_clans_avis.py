"""Clan notices on the real program against the fake server program. With a
notification server (python3-dbusmock, with actions and body markup) in the
afternoon, a clan lock-in raises a "Count me in" notification, and its button
starts work and joins the lock-in. Without a notification server a join request
becomes the clan note of the status, and is not announced again after a restart.
A screenshot of the bar with the clan note is kept next to the test's output."""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from clans_e2e import ECOUTER, RECUS, NotificationsMock, ServeurClans  # noqa: E402
from kavro_e2e import (INVOQUER, Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, attendre,  # noqa: E402
                       capture, fuseau_a_l_heure, geometries_kavro)

EMAIL, MDP = "camille@example.com", "correct-horse"


def ouvrir(donnees):
    pilote = WebDriver(donnees)
    pilote.ouvrir_session()
    attendre(lambda: pilote.script("return document.readyState === 'complete' && !!window.__KAVRO__;"),
             delai=20, quoi="the main page")
    return pilote


def connecter(pilote):
    r = pilote.script_async(INVOQUER, "connexion", {"email": EMAIL, "motDePasse": MDP})
    assert r["ok"] and r["valeur"]["ok"] is True, r


def etat_compteur(pilote):
    return pilote.script_async(INVOQUER, "etat_compteur", {})["valeur"]


def capture_barre(bureau, pid, nom):
    barres = [g for g in geometries_kavro(bureau.env, pid) if g[1] < 100 and g[2] < 800]
    if barres:
        x, y, l, h = barres[0]
        capture(bureau.env, max(x, 0), max(y, 0), l, h, os.path.join(os.getcwd(), nom))


def lockin_a_la_notification(v, bureau):
    with BusPrive(trousseau=True) as bus, NotificationsMock(bus.adresse) as notifications, \
            ServeurClans() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse, TZ=fuseau_a_l_heure(15), LANGUAGE="en")
        serveur.compte(EMAIL, MDP, "C1", "jeton-c1")
        serveur.donner_clan("C1", {"id": "k1", "name": "Loups", "code": "LOUP"})
        serveur.lockin("k1", {"id": 42, "startsAt": int(time.time()), "canJoin": True, "byName": "Bob Martin",
                              "hours": 2})
        pilote = ouvrir(donnees)
        try:
            connecter(pilote)

            def notification_count_me_in():
                annonces = attendre(notifications.notifications, delai=40, quoi="a notification")
                ident, titre, corps, actions = annonces[0]
                assert titre == "Bob is locking in for 2 h.", titre
                assert corps == "Join now and work together.", corps
                assert actions == ["default", "Kavro", "go", "Count me in"], actions
                assert not etat_compteur(pilote)["sessionEnCours"]

                notifications.activer(ident, "go")
                rejoint = serveur.attendre("api/lockin-join", delai=10)
                assert json.loads(rejoint["corps"]) == {"lockin": 42}, rejoint
                assert rejoint["autorisation"] == "Bearer jeton-c1", rejoint
                etat = attendre(lambda: (e := etat_compteur(pilote))["sessionEnCours"] and e, quoi="work started")
                assert etat["etat"] == "working", etat
            v.verifier('a lock-in raises "Count me in"; its button starts work and joins lock-in 42',
                       notification_count_me_in)
        finally:
            pilote.fermer()


def demande_en_note(v, bureau):
    clan = {"id": "k1", "name": "Loups", "code": "LOUP", "decides": True, "latestRequestId": 7,
            "latestRequestName": "Zoé Durand"}
    # No notification server on this bus.
    with BusPrive(trousseau=True) as bus, ServeurClans() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse, LANGUAGE="en")
        serveur.compte(EMAIL, MDP, "C1", "jeton-c1")
        serveur.donner_clan("C1", clan)
        pilote = ouvrir(donnees)
        try:
            def note_dans_le_compteur():
                assert pilote.script_async(ECOUTER, "compteur")
                connecter(pilote)
                attendu = {"gauche": "Zoé wants", "droite": "to join the clan",
                           "texte": "Zoé wants to join Loups. Accept or refuse in Settings › Clan.",
                           "aller": False, "charbon": False, "fraiche": True}
                note = attendre(lambda: next((e["noteClan"] for e in pilote.script(RECUS, "compteur") if e.get("noteClan")),
                                             None), delai=20, quoi="the clan note in the status")
                assert note == attendu, note
                with open(os.path.join(donnees.chemin, "reglages.json")) as f:
                    assert json.load(f)["ecrans"]["clanNotices"]["lastRequestId"] == 7
                capture_barre(bureau, donnees.pid_en_cours(), "barre-note-clan.png")
            v.verifier('without a notification server the join request is the "compteur" noteClan', note_dans_le_compteur)
        finally:
            pilote.fermer()
        attendre(lambda: donnees.pid_en_cours() is None or not os.path.exists(f"/proc/{donnees.pid_en_cours()}"),
                 quoi="the first run to end")

        pilote = ouvrir(donnees)
        try:
            def pas_de_retour_apres_redemarrage():
                assert pilote.script_async(ECOUTER, "compteur")
                if not pilote.script_async(INVOQUER, "etat_compte", {})["valeur"]["connecte"]:
                    connecter(pilote)
                # The clan list is read again (as the main page does) and a few rounds go by.
                assert pilote.script_async(INVOQUER, "relire_clans", {})["valeur"] == [clan]
                debut = time.monotonic()
                while time.monotonic() - debut < 8:
                    notes = [e["noteClan"] for e in pilote.script(RECUS, "compteur") if e.get("noteClan")]
                    assert notes == [], notes
                    time.sleep(0.5)
                assert len(pilote.script(RECUS, "compteur")) >= 6, "the status kept coming"
            v.verifier("after a restart the same request is not announced again", pas_de_retour_apres_redemarrage)
        finally:
            pilote.fermer()


def main():
    v = Verifications()
    with Bureau() as bureau:
        lockin_a_la_notification(v, bureau)
        demande_en_note(v, bureau)
    v.terminer()


if __name__ == "__main__":
    main()
