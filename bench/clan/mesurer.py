#!/usr/bin/env python3
"""The clan tab in the real window, signed in against the fake server with a clan of
200 members: the time from a click on the Clan tab to its board drawn (the page's mark
"kavro-clan-tableau", set two frames after the rows are in the page), and the time to
render a story card to its 1080×1920 PNG and save it through enregistrer_image
(the marks "kavro-carte:debut", ":rendue", ":enregistree").

    python3 bench/clan/mesurer.py --kavro build/src/kavro [--fois 7]
"""
import os
import statistics
import sys
import time

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "..", "tests", "e2e"))
from kavro_e2e import Bureau, BusPrive, DossierDonnees, WebDriver, attendre, demarrer_connecte  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402
from test_clan import COMPTE, Images, cliquer, ouvrir_carte, sans_moments, tableau_de  # noqa: E402

MARQUE = """const [nom] = arguments; const m = performance.getEntriesByName(nom, 'mark'); return m.length ? m[m.length - 1].startTime : null;"""


def clic_vers_tableau(pilote):
    """Milliseconds from a click on the Clan tab to the board drawn (from the today screen)."""
    cliquer(pilote, "[data-test=onglet-today]")
    attendre(lambda: not pilote.script(COMPTE, "[data-test=tableau]"), quoi="the today screen")
    time.sleep(0.5)
    debut = pilote.script("""performance.clearMarks('kavro-clan-tableau'); const t = performance.now();
        document.querySelector('[data-test=onglet-clan]').click(); return t;""")
    fin = attendre(lambda: pilote.script(MARQUE, "kavro-clan-tableau"), delai=20, quoi="the board drawn")
    assert pilote.script(COMPTE, "[data-test=ligne-membre]") == 60, pilote.script(COMPTE, "[data-test=ligne-membre]")
    return fin - debut


def carte_enregistree(pilote):
    """Milliseconds to render a story card (then to save it)."""
    pilote.script("['kavro-carte:debut', 'kavro-carte:rendue', 'kavro-carte:enregistree'].forEach((m) => performance.clearMarks(m)); return 1;")
    cliquer(pilote, "[data-test=enregistrer-image]")
    fin = attendre(lambda: pilote.script(MARQUE, "kavro-carte:enregistree"), delai=30, quoi="the card saved")
    debut, rendue = pilote.script(MARQUE, "kavro-carte:debut"), pilote.script(MARQUE, "kavro-carte:rendue")
    return rendue - debut, fin - debut


def main():
    fois = int(sys.argv[sys.argv.index("--fois") + 1]) if "--fois" in sys.argv else 7
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        images = Images(donnees)
        serveur.toujours("GET", "clan-board", corps=tableau_de(200))
        pilote = WebDriver(donnees)
        try:
            demarrer_connecte(pilote, donnees, preferences=sans_moments())
            cliquer(pilote, "[data-test=onglet-clan]")
            attendre(lambda: pilote.script(COMPTE, "[data-test=ligne-membre]") == 60, delai=30, quoi="the 200-member board")
            tableaux = [clic_vers_tableau(pilote) for _ in range(fois)]
            cliquer(pilote, "[data-test=onglet-clan]")
            attendre(lambda: pilote.script(COMPTE, "[data-test=ligne-membre]") == 60, delai=30, quoi="the board again")
            ouvrir_carte(pilote, "clan", "story")
            cartes = [carte_enregistree(pilote) for _ in range(fois)]
            assert len(images.fichiers()) == fois, images.fichiers()
        finally:
            pilote.fermer()
    print(f"click on the Clan tab to the 200-member board drawn (ms): median {statistics.median(tableaux):.0f}, "
          f"min {min(tableaux):.0f}, max {max(tableaux):.0f} ({fois} runs)")
    rendus = [r for r, _ in cartes]
    totaux = [t for _, t in cartes]
    print(f"story card render to PNG (ms): median {statistics.median(rendus):.0f}, min {min(rendus):.0f}, max {max(rendus):.0f}")
    print(f"story card render and save (ms): median {statistics.median(totaux):.0f}, min {min(totaux):.0f}, max {max(totaux):.0f} "
          f"(first {totaux[0]:.0f})")


if __name__ == "__main__":
    main()
