"""The bar window of the real program under a window manager: mapped, centred
at the top edge of the monitor at the size its page asks, showing live
counter data once a session runs.
A screenshot of it is kept next to the test's build output."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from clans_e2e import ECOUTER, RECUS  # noqa: E402
from kavro_e2e import INVOQUER, Bureau, DossierDonnees, Verifications, WebDriver, attendre, capture, geometries_kavro  # noqa: E402,E501

LARGEUR_ECRAN = 1600


def main():
    v = Verifications()
    with Bureau() as bureau, DossierDonnees() as donnees:
        donnees.env.update(DISPLAY=bureau.affichage)
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session()
            attendre(lambda: pilote.script("return document.readyState === 'complete' && !!window.__KAVRO__;"),
                     quoi="the main page")
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")

            def barre():
                # The bar: the window touching the top edge that is not full width.
                for g in geometries_kavro(bureau.env, pid):
                    if g[1] <= 0 and g[2] < LARGEUR_ECRAN and g[3] < 200:
                        return g
                return None

            def barre_centree_en_haut():
                def centree():
                    g = barre()
                    return g if g and g[1] == 0 and abs(g[0] - (LARGEUR_ECRAN - g[2]) // 2) <= 1 else None
                attendre(centree, delai=15, quoi=f"the bar centred at the top, saw {barre()}")
            v.verifier("the bar is mapped, centred at the top edge", barre_centree_en_haut)

            def donnees_en_direct():
                assert pilote.script_async(ECOUTER, "compteur")
                r = pilote.script_async(INVOQUER, "demarrer_session", {})
                assert r["ok"] and r["valeur"]["sessionEnCours"] is True, r
                # Two ticks of the per-second loop with the session: every page, the bar too, heard them.
                attendre(lambda: sum(1 for e in pilote.script(RECUS, "compteur") if e.get("sessionEnCours")) >= 2,
                         quoi="two counter ticks of the session")
                x, y, l, h = barre()
                sortie = os.path.join(os.getcwd(), "barre-en-direct.png")
                capture(bureau.env, x, max(y, 0), l, h, sortie)
                assert os.path.getsize(sortie) > 500, os.path.getsize(sortie)
                print(f"screenshot: {sortie}")
            v.verifier("the bar shows the running session", donnees_en_direct)

            def principale_cachee_sans_tic():
                fenetre = "const [op, fini] = arguments; window.__KAVRO__.fenetre[op]().then(() => fini(true), () => fini(false));"
                secondes = lambda: pilote.script_async(INVOQUER, "etat_compteur", {})["valeur"]["secondesSession"]
                assert pilote.script_async(fenetre, "hide")
                pilote.script("window.__recus.compteur.length = 0;")
                depart = secondes()
                # Three ticks of the session pass while the main window is hidden: it hears none of them.
                attendre(lambda: secondes() >= depart + 3, quoi="three ticks of the session")
                recus = pilote.script(RECUS, "compteur")
                assert len(recus) <= 1, f"the hidden main page heard {len(recus)} statuses"
                vu = secondes()
                assert pilote.script_async(fenetre, "show")
                # Shown, it has the latest status at once.
                attendre(lambda: any(e.get("secondesSession", -1) >= vu for e in pilote.script(RECUS, "compteur")),
                         delai=5, quoi="the latest status once shown")
            v.verifier("a hidden main window gets the status only when shown again", principale_cachee_sans_tic)
        finally:
            pilote.fermer()
    v.terminer()


if __name__ == "__main__":
    main()
