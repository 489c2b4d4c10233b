#!/usr/bin/env python3
"""CPU of the trophy room's celebration in the real window: the program signed in
against the fake server, a room with an unseen trophy, the celebration open over
the visible window; the CPU time of the program and its web processes over 60 s
with the celebration moving, then 60 s with the page still (the data key "still").

    python3 bench/identite/mesurer.py --kavro build/src/kavro [--secondes 60]
"""
import os
import sys
import time

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "..", "tests", "e2e"))
from kavro_e2e import Bureau, BusPrive, DossierDonnees, WebDriver, attendre  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402
from test_identite import connecter_et_attendre_la_celebration, processus_web, salle_a_celebrer  # noqa: E402

TIC = os.sysconf("SC_CLK_TCK")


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


def main():
    secondes = float(sys.argv[sys.argv.index("--secondes") + 1]) if "--secondes" in sys.argv else 60.0
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        serveur.toujours("GET", "api/trophy-room", corps=salle_a_celebrer())
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session()
            attendre(lambda: pilote.script("return !!document.querySelector('[data-test=cadre]');"), delai=20, quoi="the main frame")
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")
            connecter_et_attendre_la_celebration(pilote)
            time.sleep(3)
            web = processus_web(pid)
            tous = [pid, *web]
            # The web processes alone, and with the program's own process.
            avant_web, avant_tous = temps_cpu(web), temps_cpu(tous)
            time.sleep(secondes)
            cpu_bouge_web = 100 * (temps_cpu(web) - avant_web) / secondes
            cpu_bouge = 100 * (temps_cpu(tous) - avant_tous) / secondes
            # Still through the page's own state, which the host's later pushes keep.
            pilote.script("""document.querySelector('[data-test=cadre-identite-unlock]').contentWindow.G.update({ still: true });
                return 1;""")
            time.sleep(2)
            avant_web, avant_tous = temps_cpu(web), temps_cpu(tous)
            time.sleep(secondes)
            cpu_fige_web = 100 * (temps_cpu(web) - avant_web) / secondes
            cpu_fige = 100 * (temps_cpu(tous) - avant_tous) / secondes
            # The main page alone, the celebration put away.
            pilote.script("""const d = document.querySelector('[data-test=cadre-identite-unlock]').contentDocument;
                [...d.querySelectorAll('button')].find((b) => b.innerText.toLowerCase().includes('ranger')).click(); return 1;""")
            attendre(lambda: not pilote.script("return !!document.querySelector('[data-test=cadre-identite-unlock]');"), quoi="the celebration put away")
            time.sleep(2)
            avant_web, avant_tous = temps_cpu(web), temps_cpu(tous)
            time.sleep(secondes)
            cpu_seul_web = 100 * (temps_cpu(web) - avant_web) / secondes
            cpu_seul = 100 * (temps_cpu(tous) - avant_tous) / secondes
            print(f"celebration moving, {secondes:.0f} s: {cpu_bouge:.1f} % of one core (web processes {cpu_bouge_web:.1f} %)")
            print(f"celebration still,  {secondes:.0f} s: {cpu_fige:.1f} % of one core (web processes {cpu_fige_web:.1f} %)")
            print(f"main page alone,    {secondes:.0f} s: {cpu_seul:.1f} % of one core (web processes {cpu_seul_web:.1f} %)")
        finally:
            pilote.fermer()


if __name__ == "__main__":
    if "--kavro" not in sys.argv and "KAVRO_BINAIRE" not in os.environ:
        sys.argv += ["--kavro", os.path.join(ICI, "..", "..", "build", "src", "kavro")]
    main()
