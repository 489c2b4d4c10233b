#!/usr/bin/env python3
"""Figures of the settings in the real window, signed in against the fake server:
- Ctrl+, to the first panel drawn (its rows in the page and two frames gone by), and
  to the same panel with the live values read (the settings' read done), over --fois runs;
- what one switch change in the "Plus de réglages" window sends: the commands and server
  calls the settings made (their performance marks) and the requests the fake server saw,
  for an alert switch (a preference) and for the apps-shared switch (a server write, after
  which the model is read again).

    python3 bench/reglages/mesurer.py --kavro build/src/kavro [--fois 15]
"""
import collections
import os
import statistics
import sys
import time

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "..", "tests", "e2e"))
from kavro_e2e import Bureau, BusPrive, DossierDonnees, attendre  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402
from test_reglages import RACCOURCI, attribut, cliquer, demarrer  # noqa: E402

PREMIER_PANNEAU = """
const [fini] = arguments;
const t0 = performance.now();
const apres = (vrai, suite) => {
  if (vrai()) return suite();
  const o = new MutationObserver(() => { if (vrai()) { o.disconnect(); suite(); } });
  o.observe(document.body, { childList: true, subtree: true, attributes: true });
};
const peint = (suite) => requestAnimationFrame(() => requestAnimationFrame(() => suite(performance.now() - t0)));
window.dispatchEvent(new KeyboardEvent('keydown', { key: ',', ctrlKey: true }));
apres(() => document.querySelector('[data-test=contenu-metier] [data-test=metier-actuel]'), () => peint((dessine) =>
  apres(() => document.querySelector('[data-test=reglages][data-lu="1"]'), () => peint((lu) => fini({ dessine, lu })))));
"""

MARQUES = "return performance.getEntriesByName('kavro-reglages').map((m) => m.detail);"


def un_changement(pilote, serveur, selecteur, avant_clic=None, apres_clic=None, duree=2.0):
    pilote.script("performance.clearMarks('kavro-reglages'); return 1;")
    debut = time.time()
    if avant_clic:
        avant_clic()
    cliquer(pilote, selecteur)
    if apres_clic:
        apres_clic()
    time.sleep(duree)
    marques = pilote.script(MARQUES)
    requetes = [f"{r.methode} {r.chemin}" for r in serveur.requetes(apres=debut)]
    return marques, requetes


def resume(nom, marques, requetes):
    commandes = [m for m in marques if not m.startswith("api ")]
    appels = [m for m in marques if m.startswith("api ")]
    print(f"{nom}:")
    print(f"  commands sent by the settings: {len(commandes)} {dict(collections.Counter(commandes))}")
    print(f"  server calls made by the settings: {len(appels)} {dict(collections.Counter(appels))}")
    print(f"  requests the fake server saw in those {2.0:.0f} s (timers of the frame included): {len(requetes)} {dict(collections.Counter(requetes))}")


def main():
    fois = int(sys.argv[sys.argv.index("--fois") + 1]) if "--fois" in sys.argv else 15
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        pilote = None
        try:
            pilote, pid, _ = demarrer(bureau, bus, serveur, donnees)
            time.sleep(3)  # the start-up's reads are over
            dessins, lus = [], []
            for _ in range(fois + 1):
                pilote.script(RACCOURCI, "1")
                attendre(lambda: attribut(pilote, "[data-test=cadre]", "data-ecran") == "today", quoi="today")
                time.sleep(0.3)
                r = pilote.script_async(PREMIER_PANNEAU)
                dessins.append(r["dessine"])
                lus.append(r["lu"])
            dessins, lus = dessins[1:], lus[1:]  # the first opening loads the screen's code
            print(f"Ctrl+, to the first panel drawn: median {statistics.median(dessins):.1f} ms, "
                  f"min {min(dessins):.1f}, max {max(dessins):.1f} ({fois} runs)")
            print(f"Ctrl+, to the first panel with the live values read: median {statistics.median(lus):.1f} ms, "
                  f"min {min(lus):.1f}, max {max(lus):.1f}")

            pilote.script("window.dispatchEvent(new CustomEvent('kavro-volet', { detail: 'alerts' })); return 1;")
            attendre(lambda: attribut(pilote, "[data-test=fenetre-reglages]", "data-volet") == "alerts", quoi="the window")
            time.sleep(1)
            resume("one alert switch (a preference)", *un_changement(pilote, serveur, "[data-test=alerte-flamme]"))

            cliquer(pilote, "[data-test=volet-privacy]")
            attendre(lambda: attribut(pilote, "[data-test=fenetre-reglages]", "data-volet") == "privacy", quoi="privacy")
            time.sleep(1)
            resume("the apps-shared switch, confirmed in its sheet (a server write, then the model read again)", *un_changement(
                pilote, serveur, "[data-test=confidentialite-sites]",
                apres_clic=lambda: (attendre(lambda: pilote.script("return !!document.querySelector('[data-test=feuille-action]');"), quoi="the sheet"),
                                    cliquer(pilote, "[data-test=feuille-action]"))))
        finally:
            if pilote:
                pilote.fermer()


if __name__ == "__main__":
    main()
