"""A player signs in through the arrival's form and the network drops at the login reply:
the account's profile was never read, so the page never takes the player for a newcomer.
The QG and its tabs show, never the profile's setup, in the same page, after a reload and
after a restart; once the server is back, the page reads the account's profile and writes
none. Screenshots are kept next to the test's build output."""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (  # noqa: E402
    COMPTE, INVOQUER, Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, a_l_heure, arreter_kavro, attendre, cliquer, texte,
)
from serveur_factice import ServeurFactice  # noqa: E402
from test_principale import capture_fenetre  # noqa: E402

SERIE_HORS = "Ta série s’affiche dès que le serveur répond."
PUCE = "const e = document.querySelector('[data-test=puce-profil]'); return e ? e.innerText : '';"
ETAT_GARDE = "return localStorage.getItem('kavro-dernier-etat');"


def signe(pilote):
    """The signed-in frame of the document now shown (not the one before a reload)."""
    return "Camille Durand" in (pilote.script("if (window.__kavroAvantRechargement) return '';" + PUCE) or "")


def se_connecter_par_le_formulaire(pilote):
    cliquer(pilote, "[data-test=deja-un-compte]")
    attendre(lambda: pilote.script("const e = document.querySelector('[data-test=compte]');"
                                   "return e ? e.dataset.vue : '';") == "connexion", quoi="the sign-in view")
    for champ, valeur in (("connexion-email", "camille@example.com"), ("connexion-mdp", "correct-horse")):
        pilote.script("""const e = document.querySelector(arguments[0]);
          e.value = arguments[1]; e.dispatchEvent(new Event('input', { bubbles: true })); return 1;""",
                      f"[data-test={champ}]", valeur)
    cliquer(pilote, "[data-test=me-connecter]")


def le_qg_jamais_l_arrivee(pilote, quoi):
    """Waits for the QG's week read to have failed (start-up has then decided on the profile's
    arrival, which comes before it), then: the tabs, no arrival."""
    attendre(lambda: signe(pilote), delai=30, quoi=f"{quoi}: the signed-in frame")

    def serie_sans_chiffres():
        # The signed-in frame has closed the sign-in: an arrival now is the setup.
        assert pilote.script(COMPTE, "[data-test=arrivee]") == 0, f"{quoi}: the setup shows: {texte(pilote, 'body')[:400]}"
        return texte(pilote, "[data-test=serie-sans-chiffres]") == SERIE_HORS
    attendre(serie_sans_chiffres, delai=90, quoi=f"{quoi}: the streak card without figures")
    assert pilote.script(COMPTE, "[data-test=arrivee]") == 0, f"{quoi}: the setup shows: {texte(pilote, 'body')[:400]}"
    for onglet in ("today", "clan", "week"):
        assert pilote.script(COMPTE, f"[data-test=onglet-{onglet}]") == 1, f"{quoi}: no tab {onglet}"
    assert "Étape 1 sur" not in texte(pilote, "body"), quoi


def recharger(pilote):
    pilote.script("window.__kavroAvantRechargement = true; location.reload(); return 1;")


def main():
    # From 20 h the day verdict would come over the screens looked at.
    a_l_heure(11)
    v = Verifications()
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session()
            attendre(lambda: pilote.script(COMPTE, "[data-test=arrivee]") == 1, delai=30, quoi="the arrival of a first run")
            serveur.attendre_requete("GET", "api/app-config", delai=30)
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")
            # The update video already seen: it would cover the screens looked at.
            assert pilote.script_async(INVOQUER, "changer_preference", {"nom": "videoMajEdition", "valeur": 99})["ok"]

            def connexion_coupee():
                serveur.couper_apres = ("POST", "login")
                se_connecter_par_le_formulaire(pilote)
                le_qg_jamais_l_arrivee(pilote, "signed in")
                assert not serveur.requetes("GET", "api/profile"), "the profile was read before the cut"
                # The kept state says the profile was never read, and keeps none.
                attendre(lambda: pilote.script(ETAT_GARDE), quoi="the kept state")
                garde = json.loads(pilote.script(ETAT_GARDE))["valeurs"]
                assert garde.get("profilLu") == "hors" and "profil" not in garde, garde
                capture_fenetre(bureau, pid, "connexion-coupee-qg.png")
            v.verifier("the network drops at the login reply: the QG and its tabs, never the setup", connexion_coupee)

            def apres_rechargement():
                recharger(pilote)
                le_qg_jamais_l_arrivee(pilote, "reloaded")
            v.verifier("after a reload: the QG, never the setup", apres_rechargement)

            def apres_redemarrage():
                nonlocal pilote, pid
                arreter_kavro(donnees, pilote)
                pilote = WebDriver(donnees)
                pilote.ouvrir_session()
                pid = attendre(donnees.pid_en_cours, quoi="the restarted instance")
                le_qg_jamais_l_arrivee(pilote, "restarted")
                capture_fenetre(bureau, pid, "connexion-coupee-redemarre.png")
            v.verifier("after a restart: the QG, never the setup", apres_redemarrage)

            def serveur_revenu():
                serveur.relancer()
                retour = time.time()
                recharger(pilote)
                attendre(lambda: signe(pilote), delai=30, quoi="the signed-in frame")
                serveur.attendre_requete("GET", "api/profile", apres=retour, delai=60)
                # The week read (after the profile and its decision) has answered: the streak shows.
                attendre(lambda: pilote.script(COMPTE, "[data-test=phrase-serie]") == 1, delai=60, quoi="the streak read")
                assert pilote.script(COMPTE, "[data-test=arrivee]") == 0, texte(pilote, "body")[:400]
                ecrits = serveur.requetes("POST", "api/profile")
                assert not ecrits, [r.corps for r in ecrits]
                capture_fenetre(bureau, pid, "connexion-coupee-serveur-revenu.png")
            v.verifier("the server back: the profile is read, never written, and no setup", serveur_revenu)
        finally:
            arreter_kavro(donnees, pilote)
    v.terminer()


if __name__ == "__main__":
    main()
