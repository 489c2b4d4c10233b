#!/usr/bin/env python3
"""Start-up and memory figures of the real program, under Xvfb and openbox:
- from the process start to the main page's first answered command, and to its
  first contentful paint (as the page itself reports it);
- after --repos seconds at rest: the kavro process's private memory (and the
  anonymous part of it), and the PSS of kavro and every process it started.
Each figure is the median of --fois runs. With --avant, a second program (such
as today's main) is measured in the same runs, alternating with the first.
With --bus, each run has a session bus of its own: with no service at all
(vide), with GNOME Keyring running and keeping a session token (trousseau), or
with GNOME Keyring only startable by the bus, as on a desktop that installs it
but does not start it (trousseau-activable); by default (hote) the bus around.

    dbus-run-session -- python3 bench/demarrage/mesurer.py --kavro build/src/kavro [--avant old/kavro] [--fois 5] \
        [--bus hote|vide|trousseau|trousseau-activable]
"""
import argparse
import contextlib
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ici = os.path.dirname(os.path.abspath(__file__))
racine = os.path.dirname(os.path.dirname(ici))
sys.path.insert(0, os.path.join(racine, "tests", "e2e"))
sys.path.insert(0, os.path.join(racine, "bench", "processus"))
from kavro_e2e import Bureau, BusPrive  # noqa: E402
from lecture_proc import descendants, memoire_ko, nom  # noqa: E402


def lire_instant(chemin, limite):
    while time.monotonic() < limite:
        if os.path.exists(chemin) and os.path.getsize(chemin) > 0:
            with open(chemin) as f:
                return float(f.read())
        time.sleep(0.005)
    return None


@contextlib.contextmanager
def bus_de_mesure(genre):
    """The variables that put kavro on the run's bus."""
    if genre == "hote":
        yield {}
        return
    activables = ["org.freedesktop.secrets"] if genre == "trousseau-activable" else []
    with BusPrive(trousseau=genre == "trousseau", activables=activables) as bus:
        if genre == "trousseau":
            subprocess.run(["secret-tool", "store", "--label=Kavro", "nom", "Kavro/session", "xdg:schema",
                            "app.kavro.Session"], input="jeton-de-mesure", text=True, env=bus.env_trousseau,
                           check=True, timeout=10)
        yield {"DBUS_SESSION_BUS_ADDRESS": bus.adresse}


def une_mesure(binaire, bureau, repos, genre_bus="hote"):
    with tempfile.TemporaryDirectory(prefix="kavro-bench-") as dossier, bus_de_mesure(genre_bus) as bus:
        with open(os.path.join(dossier, "reglages.json"), "w") as f:
            f.write('{"serverUrl": "http://127.0.0.1:9"}')
        repere = os.path.join(dossier, "premiere-reponse")
        env = dict(os.environ, KAVRO_DATA_DIRECTORY=dossier, GDK_BACKEND="x11", KAVRO_MESURE_DEMARRAGE=repere,
                   DISPLAY=bureau.affichage, **bus)
        debut = time.time()
        processus = subprocess.Popen([binaire], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            limite = time.monotonic() + 60
            reponse = lire_instant(repere, limite)
            if reponse is None:
                raise RuntimeError("the main page never had a command answered")
            peinture = lire_instant(repere + ".peinture", min(limite, time.monotonic() + 10))
            time.sleep(repos)
            propre = memoire_ko(processus.pid)
            autres = {p: memoire_ko(p) for p in descendants(processus.pid)}
            return {
                "reponse": reponse - debut,
                "peinture": None if peinture is None else peinture - debut,
                "prive": propre["prive"], "anonyme": propre["anonyme"], "pss_kavro": propre["pss"],
                "pss_total": propre["pss"] + sum(m["pss"] for m in autres.values()),
                "detail": ", ".join(f"{nom(p)} {m['pss'] / 1024:.0f}" for p, m in sorted(autres.items())),
            }
        finally:
            processus.send_signal(signal.SIGTERM)
            try:
                processus.wait(timeout=15)
            except subprocess.TimeoutExpired:
                processus.kill()


def ms(v):
    return "n/a" if v is None else f"{v * 1000:.0f} ms"


def mio(ko):
    return f"{ko / 1024:.1f} MiB"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kavro", required=True)
    p.add_argument("--avant", help="another build measured in the same runs (today's main)")
    p.add_argument("--fois", type=int, default=5)
    p.add_argument("--repos", type=float, default=60.0)
    p.add_argument("--en-direct", type=int, default=0, metavar="N",
                   help="also N runs of launch to the main frame painted with live data (en_direct.py)")
    p.add_argument("--bus", choices=["hote", "vide", "trousseau", "trousseau-activable"], default="hote")
    a = p.parse_args()
    binaires = {"this build": os.path.abspath(a.kavro)}
    if a.avant:
        binaires["before"] = os.path.abspath(a.avant)
    resultats = {b: [] for b in binaires}
    with Bureau() as bureau:
        for i in range(a.fois):
            for b, binaire in binaires.items():
                r = une_mesure(binaire, bureau, a.repos, a.bus)
                resultats[b].append(r)
                print(f"run {i + 1}, {b}: first answered command {ms(r['reponse'])}, first paint {ms(r['peinture'])}; "
                      f"kavro private {mio(r['prive'])} (anonymous {mio(r['anonyme'])}, PSS {mio(r['pss_kavro'])}); "
                      f"PSS of all processes {mio(r['pss_total'])} [others, PSS MiB: {r['detail']}]", flush=True)
    print(f"medians over {a.fois} runs, memory after {a.repos:.0f} s at rest:")
    for b, liste in resultats.items():
        def mediane(cle):
            valeurs = [r[cle] for r in liste if r[cle] is not None]
            return statistics.median(valeurs) if valeurs else None
        print(f"  {b}: first answered command {ms(mediane('reponse'))}, first paint {ms(mediane('peinture'))}, "
              f"kavro private {mio(mediane('prive'))} (anonymous {mio(mediane('anonyme'))}), "
              f"PSS of all processes {mio(mediane('pss_total'))}")


    if a.en_direct:
        from en_direct import mesurer as mesurer_en_direct
        valeurs = mesurer_en_direct(a.kavro, a.en_direct)
        print(f"  launch to the frame painted with live data: median {ms(statistics.median(valeurs))} over {a.en_direct} runs")


if __name__ == "__main__":
    main()
