"""Offline in the real window, the main page shows no figure it does not have. Signed in against
the fake server, the server stopped before any screen was read and the page reloaded: the QG, the
clan and the lobby say they show as soon as the server answers (no first day, no streak or level
made up, no "0 sur 76", no clan of one member, the Lobby tab kept). Then, with a server that
answered once, the lobby reloaded offline comes back from what it kept, dated, and still ranks
the user. Screenshots are kept next to the test's build output."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (  # noqa: E402
    INVOQUER, Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, a_l_heure, attendre, demarrer_connecte,
)
from kavro_e2e import COMPTE, cliquer, texte  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402
from test_principale import capture_fenetre  # noqa: E402


def recharger(pilote):
    """Reloads the page and waits for the signed-in frame of the new document."""
    pilote.script("window.__kavroAvantRechargement = true; location.reload(); return 1;")
    attendre(lambda: "Camille Durand" in (pilote.script(
        "if (window.__kavroAvantRechargement) return '';"
        "const e = document.querySelector('[data-test=puce-profil]'); return e ? e.innerText : '';") or ""),
        delai=25, quoi="the signed-in frame")


def rien_de_lu(bureau, v):
    """Signed in, then the server gone before the page read anything with the account."""
    with BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session()
            # Signed out, the first document reads its config, then its account, and waits on its
            # arrival: the sign-in comes once that start-up has read what it reads before it.
            attendre(lambda: pilote.script(COMPTE, "[data-test=arrivee]") == 1 and serveur.requetes("GET", "api/app-config"),
                     delai=20, quoi="the arrival, after the start-up's config read")
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")
            # The server goes as soon as it has answered the sign-in: no page reads anything with the account.
            serveur.couper_apres = ("GET", "clans")
            r = pilote.script_async(INVOQUER, "connexion", {"email": "camille@example.com", "motDePasse": "correct-horse"})
            assert r["ok"] and r["valeur"]["ok"] is True, r
            # The sign-in answers before the core's reads that follow it.
            attendre(serveur.coupe, delai=30, quoi="the server cut after the clans' read")
            # The update video already seen: it would cover the screens looked at.
            assert pilote.script_async(INVOQUER, "changer_preference", {"nom": "videoMajEdition", "valeur": 99})["ok"]
            recharger(pilote)
            try:
                attendre(lambda: pilote.script(COMPTE, "[data-test=onglet-clan]") == 1, delai=30, quoi="the tabs")
            except AssertionError:
                raise AssertionError(f"no tabs: {texte(pilote, 'body')[:600]}") from None

            def qg():
                # Each card's first read has failed: it says so (until then it says it is loading).
                for selecteur, attendu in (
                        ("[data-test=trophees-sans-chiffres]", "Ta salle des trophées s’affiche dès que le serveur répond."),
                        ("[data-test=serie-sans-chiffres]", "Ta série s’affiche dès que le serveur répond."),
                        ("[data-test=course-sans-chiffres]", "La course de ton clan s’affiche dès que le serveur répond.")):
                    attendre(lambda: texte(pilote, selecteur) == attendu, delai=90, quoi=f"{selecteur}: {attendu} ({texte(pilote, selecteur)!r})")
                ecran = texte(pilote, "[data-test=aujourdhui]")
                for faux in ("Ta première journée commence", "Pas encore de série", "sur 76 gagnés"):
                    assert faux not in ecran, f'the QG says "{faux}": {ecran}'
                # A level read with the account (the core's, or the page's before the cut) is the
                # account's; without one the card says it has none, never "—".
                niveau = texte(pilote, "[data-test=niveau]")
                assert niveau[:1].isdigit() or "Ton niveau s’affiche dès que le serveur répond." in niveau, niveau
                assert "—" not in niveau, niveau
                assert pilote.script(COMPTE, "[data-test=course-ligne]") == 0, ecran
                capture_fenetre(bureau, pid, "hors-ligne-qg-rien-de-lu.png")
            v.verifier("nothing read: the QG's cards say they have no figures, none made up", qg)

            def clan():
                cliquer(pilote, "[data-test=onglet-clan]")
                attendre(lambda: pilote.script(COMPTE, "[data-test=tableau-sans-chiffres]") == 1, quoi="the board without figures", delai=90)
                assert texte(pilote, "[data-test=tableau-sans-chiffres]") == "Le tableau de ton clan s’affiche dès que le serveur répond."
                assert pilote.script(COMPTE, "[data-test=total-clan]") == 0, texte(pilote, "[data-test=total-clan]")
                assert pilote.script(COMPTE, "[data-test=ligne-membre]") == 0
                assert "1 membre" not in texte(pilote, "[data-test=faits-clan]"), texte(pilote, "[data-test=faits-clan]")
                capture_fenetre(bureau, pid, "hors-ligne-clan-rien-de-lu.png")
            v.verifier("nothing read: the clan says its board needs the server, no total, no member of one", clan)

            def salle():
                cliquer(pilote, "[data-test=onglet-salle]")
                attendre(lambda: pilote.script(COMPTE, "[data-test=salle-hors]") == 1, quoi="the lobby without figures", delai=90)
                assert texte(pilote, "[data-test=salle-hors]").startswith("Le lobby a besoin du réseau")
                capture_fenetre(bureau, pid, "hors-ligne-salle-rien-de-lu.png")
            v.verifier("nothing read: the Lobby tab stays and says it needs the network", salle)
        finally:
            pilote.fermer()


def salle_gardee(bureau, v):
    """The lobby read once with the server up, then the page reloaded with the server gone."""
    with BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        pilote = WebDriver(donnees)
        try:
            pid = demarrer_connecte(pilote, donnees, preferences={"videoMajEdition": 99})
            cliquer(pilote, "[data-test=onglet-salle]")
            attendre(lambda: pilote.script(COMPTE, "[data-test=classe-semaine]") == 1, delai=20, quoi="the lobby's ranking")
            place = texte(pilote, "[data-test=ma-place]")
            serveur.couper()
            recharger(pilote)

            def salle():
                cliquer(pilote, "[data-test=onglet-salle]")
                attendre(lambda: pilote.script(COMPTE, "[data-test=salle] [data-test=garde]") == 1, delai=90, quoi="the lobby's age")
                assert texte(pilote, "[data-test=salle] [data-test=garde]").startswith("Hors ligne · chiffres au dernier passage"), \
                    texte(pilote, "[data-test=salle] [data-test=garde]")
                assert texte(pilote, "[data-test=ma-place]") == place, (texte(pilote, "[data-test=ma-place]"), place)
                classement = texte(pilote, "[data-test=classement]")
                assert "PAS ENCORE CLASSÉ" not in classement and "Comptées par Kavro cette semaine" in classement, classement
                capture_fenetre(bureau, pid, "hors-ligne-salle-gardee.png")
            v.verifier("read once: the lobby offline keeps its figures with their age and still ranks the user", salle)
        finally:
            pilote.fermer()


def main():
    # The screens are looked at: from 20 h the day verdict would come over them.
    a_l_heure(11)
    v = Verifications()
    with Bureau() as bureau:
        rien_de_lu(bureau, v)
        salle_gardee(bureau, v)
    v.terminer()


if __name__ == "__main__":
    main()
