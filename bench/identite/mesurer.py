#!/usr/bin/env python3
"""CPU of the trophy room in the real window: the program signed in against the
fake server, the window visible; the CPU time of the program and its web
processes (from /proc) over each phase:

  celebration: its first 12 s (the medal pops in, texts rise, sparks, a light
  crossing the medal), then, once its motion has ended, as it is and still (the
  data key "still") in turns;
  trophies screen (the 69-medal room, Ctrl+5): as it is and still in turns.

Each phase lasts --secondes (60 by default) and runs --tours times (2), taking
turns, so that the machine's other load falls on both; medians are printed.

WebKit draws the pages without GL, as the program does outside automation (under
WebDriver it would use GL: llvmpipe without a GPU); --gl keeps WebKit's default.

    python3 bench/identite/mesurer.py --kavro build/src/kavro [--secondes 60] [--tours 2] [--gl]
"""
import os
import statistics
import sys
import time

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "..", "tests", "e2e"))
from kavro_e2e import Bureau, BusPrive, DossierDonnees, WebDriver, a_l_heure, attendre, demarrer_connecte  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402
from test_identite import MARQUES, processus_web, salle_a_celebrer, texte_de_la_celebration  # noqa: E402

TIC = os.sysconf("SC_CLK_TCK")
CADRE = "document.querySelector('[data-test=cadre-identite-{}]')"


def temps_cpu(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                champs = f.read().rsplit(")", 1)[1].split()
            total += int(champs[11]) + int(champs[12])
        except OSError:
            pass
    return total / TIC


def mesurer(pids, web, secondes):
    """Share of one core over `secondes`: everything, and the web processes alone."""
    avant_web, avant_tous = temps_cpu(web), temps_cpu(pids)
    time.sleep(secondes)
    return 100 * (temps_cpu(pids) - avant_tous) / secondes, 100 * (temps_cpu(web) - avant_web) / secondes


IMMOBILE = """const [cadre, oui] = arguments;
const w = document.querySelector(`[data-test=cadre-identite-${cadre}]`).contentWindow;
w.G.state().still = oui;
w.document.body.classList.toggle('still', oui);
return 1;"""


def main():
    # From 20 h the day verdict takes the window, and the celebration waits behind it.
    a_l_heure(14)
    secondes = float(sys.argv[sys.argv.index("--secondes") + 1]) if "--secondes" in sys.argv else 60.0
    tours = int(sys.argv[sys.argv.index("--tours") + 1]) if "--tours" in sys.argv else 2
    resultats = {}
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        if "--gl" not in sys.argv:
            donnees.env["WEBKIT_DISABLE_COMPOSITING_MODE"] = "1"
        serveur.toujours("GET", "api/trophy-room", corps=salle_a_celebrer())
        pilote = WebDriver(donnees)
        try:
            # The update video seen: it would play full screen under the celebration.
            pid = demarrer_connecte(pilote, donnees, preferences={"videoMajEdition": 99})
            texte_de_la_celebration(pilote)
            web = processus_web(pid)
            tous = [pid, *web]

            def phase(nom, duree):
                resultats.setdefault(nom, []).append(mesurer(tous, web, duree))

            def en_tours(cadre, nom):
                for _ in range(tours):
                    pilote.script(IMMOBILE, cadre, False)
                    phase(nom, secondes)
                    pilote.script(IMMOBILE, cadre, True)
                    phase(f"{nom}, still", secondes)

            phase("celebration, its first 12 s (moving)", 12)
            time.sleep(3)
            en_tours("unlock", "celebration, its motion ended")

            # As a server would after seen: nothing left to celebrate.
            rangee = salle_a_celebrer()
            rangee["unseen"] = []
            serveur.toujours("GET", "api/trophy-room", corps=rangee)
            pilote.script(f"""const d = {CADRE.format('unlock')}.contentDocument;
                [...d.querySelectorAll('button')].find((b) => b.innerText.toLowerCase().includes('ranger')).click(); return 1;""")
            attendre(lambda: not pilote.script("return !!document.querySelector('[data-test=cadre-identite-unlock]');"), quoi="the celebration put away")
            pilote.script("window.dispatchEvent(new KeyboardEvent('keydown', { key: '5', code: 'Digit5', ctrlKey: true })); return 1;")
            attendre(lambda: dict(pilote.script(MARQUES)).get("identite:dessine:season:salle"), delai=20, quoi="the trophies screen drawn")
            time.sleep(2)
            web = processus_web(pid)
            tous = [pid, *web]
            en_tours("season", "trophies screen")
        finally:
            pilote.fermer()
    for nom, mesures in resultats.items():
        cpu = statistics.median(m[0] for m in mesures)
        cpu_web = statistics.median(m[1] for m in mesures)
        detail = ", ".join(f"{m[0]:.1f}" for m in mesures)
        print(f"{nom:40s}: {cpu:6.1f} % of one core (web processes {cpu_web:.1f} %; runs {detail})")


if __name__ == "__main__":
    if "--kavro" not in sys.argv and "KAVRO_BINAIRE" not in os.environ:
        sys.argv += ["--kavro", os.path.join(ICI, "..", "..", "build", "src", "kavro")]
    main()
