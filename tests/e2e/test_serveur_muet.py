"""A dead network in the real window: the fake server takes every connection and answers
nothing (what a dead network or a captive portal does), then answers again.

Signed in, the server falls silent right after the sign-in's clan read and the page reloads:
every card of the QG reaches its offline text. The server answers again: every card takes its
figures, with no tab switch and no reload. Then silent again with the Lobby open, its "Autour
de toi" ranking unread: the server back, the ranking shows, with no tab switch either.

The times from the reload to the last offline text, and from the server's return to the last
figures, are printed for the measurement; nothing here asserts a speed."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (  # noqa: E402
    COMPTE, INVOQUER, Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, a_l_heure, attendre, cliquer, texte,
)
from serveur_factice import ServeurFactice  # noqa: E402
from test_hors_ligne import recharger  # noqa: E402
from test_principale import capture_fenetre  # noqa: E402

# Each wait only ends a hung run; the figures printed are the measurement.
BORNE = 240

SANS_CHIFFRES = (
    ("[data-test=niveau-sans-chiffres]", "Ton niveau s’affiche dès que le serveur répond."),
    ("[data-test=trophees-sans-chiffres]", "Ta salle des trophées s’affiche dès que le serveur répond."),
    ("[data-test=serie-sans-chiffres]", "Ta série s’affiche dès que le serveur répond."),
    ("[data-test=course-sans-chiffres]", "La course de ton clan s’affiche dès que le serveur répond."),
)


def sans_chiffres(pilote, selecteur, attendu):
    return attendu in texte(pilote, selecteur)


def chiffres_du_qg(pilote):
    """What is still missing on the QG: the cards without their figures."""
    manque = [s for s, _ in SANS_CHIFFRES if pilote.script(COMPTE, s)]
    if not texte(pilote, "[data-test=niveau] .pastille")[:1].isdigit():
        manque.append("level figure")
    if pilote.script(COMPTE, "[data-test=course-ligne]") == 0:
        manque.append("race lines")
    if "gagnés" not in texte(pilote, "[data-test=trophees]"):
        manque.append("trophy count")
    if pilote.script(COMPTE, "[data-test=serie] .k-grand") == 0:
        manque.append("streak figure")
    return manque


def attendre_dans_l_ordre(conditions, delai):
    """Waits for each condition in turn; returns the seconds at which the last one held."""
    debut = time.monotonic()
    for quoi, condition in conditions:
        attendre(condition, delai=max(1.0, delai - (time.monotonic() - debut)), quoi=quoi)
    return time.monotonic() - debut


def main():
    # The QG is looked at: from 20 h the day verdict would come over it.
    a_l_heure(11)
    v = Verifications()
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, \
            DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session()
            attendre(lambda: pilote.script("return !!document.querySelector('[data-test=cadre]');"), delai=20, quoi="the main frame")
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")
            # Silent once the core has read the account's clans after the sign-in: the page reads nothing.
            serveur.taire_apres = ("GET", "clans")
            r = pilote.script_async(INVOQUER, "connexion", {"email": "camille@example.com", "motDePasse": "correct-horse"})
            assert r["ok"] and r["valeur"]["ok"] is True, r
            attendre(serveur.muet, delai=30, quoi="the server silent after the clans' read")
            # The update video already seen: it would cover the screens looked at.
            assert pilote.script_async(INVOQUER, "changer_preference", {"nom": "videoMajEdition", "valeur": 99})["ok"]

            def hors_ligne():
                recharge = time.monotonic()
                recharger(pilote)
                attendre(lambda: pilote.script(COMPTE, "[data-test=onglet-clan]") == 1, delai=30, quoi="the tabs")
                conditions = [(f"{s}: {a} ({texte(pilote, s)!r})", lambda s=s, a=a: sans_chiffres(pilote, s, a))
                              for s, a in SANS_CHIFFRES]
                attendre_dans_l_ordre(conditions, BORNE)
                print(f"dead network: the last QG card said its offline text {time.monotonic() - recharge:.1f} s after the reload",
                      flush=True)
                ecran = texte(pilote, "[data-test=aujourdhui]")
                for faux in ("Ta première journée commence", "Pas encore de série", "sur 76 gagnés"):
                    assert faux not in ecran, f'the QG says "{faux}": {ecran}'
                capture_fenetre(bureau, pid, "serveur-muet-qg.png")
            v.verifier("a server that never answers: every QG card says its offline text", hors_ligne)

            def retour_qg():
                serveur.parler()
                retour = time.monotonic()
                attendre(lambda: not chiffres_du_qg(pilote), delai=BORNE,
                         quoi=f"the QG's figures (missing: {chiffres_du_qg(pilote)})")
                print(f"server back: every QG card showed its figures {time.monotonic() - retour:.1f} s after it answered again",
                      flush=True)
                assert pilote.script(COMPTE, "[data-test=aujourdhui]") == 1, "the QG is no longer shown"
                capture_fenetre(bureau, pid, "serveur-muet-qg-retour.png")
            v.verifier("the server back: every QG card takes its figures without a tab switch", retour_qg)

            def retour_salle():
                serveur.taire()
                silence = time.time()
                cliquer(pilote, "[data-test=onglet-salle]")
                serveur.attendre_requete("GET", "api/ranking/around", apres=silence, delai=30)
                # A read of the core's own, after the ranking's: once it has failed, so has the ranking's.
                r = pilote.script_async(INVOQUER, "api", {"methode": "GET", "chemin": "api/room", "corps": None, "public": False})
                assert not r["ok"] or "erreur" in (r["valeur"] or {}), r
                attendre(lambda: pilote.script(COMPTE, "[data-test=classement-sans-chiffres]") == 1, delai=BORNE,
                         quoi="the lobby's ranking without figures")
                assert pilote.script(COMPTE, "[data-test=classe-semaine]") == 0
                serveur.parler()
                retour = time.monotonic()
                attendre(lambda: pilote.script(COMPTE, "[data-test=classe-semaine]") == 1, delai=BORNE,
                         quoi=f"the lobby's ranking ({texte(pilote, '[data-test=classement]')!r})")
                print(f"server back: the Lobby's \"Autour de toi\" showed its ranking {time.monotonic() - retour:.1f} s after it answered again",
                      flush=True)
                assert pilote.script(COMPTE, "[data-test=salle]") == 1, "the Lobby is no longer shown"
                capture_fenetre(bureau, pid, "serveur-muet-salle-retour.png")
            v.verifier("the server back: the Lobby's ranking around the user shows without a tab switch", retour_salle)
        finally:
            pilote.fermer()
    v.terminer()


if __name__ == "__main__":
    main()
