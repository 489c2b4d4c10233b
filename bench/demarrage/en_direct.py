"""Launch to the main frame painted with live data: the real program, signed in
(its session in a keyring of the run's own) against the end-to-end fake server,
started by WebKitWebDriver; the time runs from the process's start (/proc) to the
page's performance mark "kavro-cadre-en-direct", set two frames after the account
and today's figures first show.

    dbus-run-session -- python3 bench/demarrage/en_direct.py --kavro build/src/kavro [--fois 5]
"""
import argparse
import os
import signal
import statistics
import sys
import time

ici = os.path.dirname(os.path.abspath(__file__))
racine = os.path.dirname(os.path.dirname(ici))
sys.path.insert(0, os.path.join(racine, "tests", "e2e"))
from kavro_e2e import INVOQUER, Bureau, BusPrive, DossierDonnees, WebDriver, attendre  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402

ATTENDRE_LA_MARQUE = """
const fini = arguments[arguments.length - 1];
const lire = () => {
  const m = performance.getEntriesByName('kavro-cadre-en-direct')[0];
  if (m) fini(performance.timeOrigin + m.startTime); else setTimeout(lire, 20);
};
lire();
"""


def debut_du_processus(pid):
    """The process's start, in seconds since the epoch."""
    with open("/proc/stat") as f:
        demarrage = next(int(l.split()[1]) for l in f if l.startswith("btime "))
    with open(f"/proc/{pid}/stat") as f:
        tics = int(f.read().rsplit(")", 1)[1].split()[19])
    return demarrage + tics / os.sysconf("SC_CLK_TCK")


def arreter(donnees):
    """Ends the running instance (closing its window only hides it)."""
    pid = donnees.pid_en_cours()
    if pid and os.path.exists(f"/proc/{pid}"):
        os.kill(pid, signal.SIGTERM)
        attendre(lambda: not os.path.exists(f"/proc/{pid}") or open(f"/proc/{pid}/stat").read().split()[2] == "Z",
                 delai=20, quoi="kavro to end")


def une_mesure(donnees):
    pilote = WebDriver(donnees)
    try:
        pilote.ouvrir_session()
        pid = attendre(donnees.pid_en_cours, quoi="the running instance")
        marque_ms = pilote.script_async(ATTENDRE_LA_MARQUE)
        return marque_ms / 1000 - debut_du_processus(pid)
    finally:
        pilote.fermer()
        arreter(donnees)


def se_connecter(donnees):
    pilote = WebDriver(donnees)
    try:
        pilote.ouvrir_session()
        attendre(lambda: pilote.script("return !!window.__KAVRO__;"), quoi="the page")
        r = pilote.script_async(INVOQUER, "connexion", {"email": "camille@example.com", "motDePasse": "correct-horse"})
        assert r["ok"] and r["valeur"]["ok"], r
    finally:
        pilote.fermer()
        arreter(donnees)


def mesurer(kavro, fois):
    os.environ["KAVRO_BINAIRE"] = os.path.abspath(kavro)
    valeurs = []
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        se_connecter(donnees)
        for i in range(fois):
            valeurs.append(une_mesure(donnees))
            print(f"run {i + 1}: launch to the frame painted with live data {valeurs[-1] * 1000:.0f} ms", flush=True)
            time.sleep(1)
    return valeurs


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kavro", required=True)
    p.add_argument("--fois", type=int, default=5)
    a = p.parse_args()
    valeurs = mesurer(a.kavro, a.fois)
    print(f"median over {a.fois} runs: launch to the frame painted with live data {statistics.median(valeurs) * 1000:.0f} ms "
          f"(min {min(valeurs) * 1000:.0f}, max {max(valeurs) * 1000:.0f})")


if __name__ == "__main__":
    main()
