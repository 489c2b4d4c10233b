"""Clan links on the real program against the fake server program: signed out, a
second launch with a link keeps the code and tells the main page; signed in, a
link fetches the clan's public preview, which the page gets from the event and
once from lien_en_cours. Prints how long a second launch takes to reach the page."""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from clans_e2e import ECOUTER, RECUS, ServeurClans  # noqa: E402
from kavro_e2e import INVOQUER, Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, attendre, lancer  # noqa: E402


def main():
    v = Verifications()
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurClans() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        serveur.compte("camille@example.com", "correct-horse", "C1", "jeton-c1")
        serveur.clan({"id": "k-ab", "name": "Abeilles", "code": "AB12"})
        serveur.clan({"id": "k-zz", "name": "Zèbres", "code": "ZZ99"})
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session()
            attendre(lambda: pilote.script("return document.readyState === 'complete' && !!window.__KAVRO__;"),
                     delai=20, quoi="the main page")

            def lien_recu(arguments):
                pilote.script("window.__recus['lien-clan'] = []; return 1;")
                debut = time.monotonic()
                seconde = lancer(donnees, *arguments)
                assert seconde.wait(timeout=15) == 0, seconde.stderr.read()
                recus = attendre(lambda: pilote.script(RECUS, "lien-clan"), pas=0.01, quoi="the lien-clan event")
                return recus, time.monotonic() - debut

            def hors_connexion_le_code_est_garde():
                assert pilote.script_async(ECOUTER, "lien-clan")
                recus, duree = lien_recu(["KAVRO://join/ab12"])
                assert recus == [{"code": "AB12", "garde": True}], recus
                print(f"measure: second launch to lien-clan, signed out: {duree * 1000:.0f} ms")
                with open(os.path.join(donnees.chemin, "reglages.json")) as f:
                    assert json.load(f)["pendingClanCode"] == "AB12"
                envoyees = serveur.recues()
                assert not [r for r in envoyees if r["chemin"] == "clan-preview" or "AB12" in r["brute"] + r["corps"]], envoyees
            v.verifier("signed out, a second launch's link is kept and told to the page; nothing is sent",
                       hors_connexion_le_code_est_garde)

            def connexion_apercu_du_code_garde():
                r = pilote.script_async(INVOQUER, "connexion", {"email": "camille@example.com", "motDePasse": "correct-horse"})
                assert r["ok"] and r["valeur"]["ok"] is True, r
                apercu = serveur.attendre("clan-preview", lambda q: q["brute"] == "/clan-preview?code=AB12")
                assert apercu["autorisation"] == "", apercu
            v.verifier("the sign-in fetches the kept code's preview", connexion_apercu_du_code_garde)

            def connecte_l_apercu_arrive():
                recus, duree = lien_recu(["kavro://c/zz99"])
                attendu = {"code": "ZZ99", "trouve": True, "clan": {"id": "k-zz", "name": "Zèbres", "code": "ZZ99"}}
                assert recus == [attendu], recus
                print(f"measure: second launch to lien-clan, signed in (with the preview): {duree * 1000:.0f} ms")
                apercu = serveur.attendre("clan-preview", lambda q: q["brute"] == "/clan-preview?code=ZZ99")
                assert apercu["methode"] == "GET" and apercu["autorisation"] == "", apercu
                une = pilote.script_async(INVOQUER, "lien_en_cours", {})
                assert une == {"ok": True, "valeur": attendu}, une
                deux = pilote.script_async(INVOQUER, "lien_en_cours", {})
                assert deux == {"ok": True, "valeur": None}, deux
            v.verifier("signed in, a link's preview reaches the page and lien_en_cours gives it once",
                       connecte_l_apercu_arrive)

            def lien_sans_code():
                pilote.script("window.__recus['lien-clan'] = []; return 1;")
                seconde = lancer(donnees, "kavro://other/zz99")
                assert seconde.wait(timeout=15) == 0
                time.sleep(1.0)
                assert pilote.script(RECUS, "lien-clan") == []
                r = pilote.script_async(INVOQUER, "ouvrir_lien", {"lien": "pas un lien"})
                assert r == {"ok": True, "valeur": None}, r
            v.verifier("a link without a clan code sends no event", lien_sans_code)
        finally:
            pilote.fermer()
    v.terminer()


if __name__ == "__main__":
    main()
