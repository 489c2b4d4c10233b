#!/usr/bin/env python3
"""Start-up figures of the real program, under X11:
- the time from the process start to the first answered command of the main page;
- the resident memory of the kavro process after 10 s idle, and apart from it
  the memory of WebKit's own processes (web and network processes).

Usage (no display needed):
  xvfb-run -a -s "-screen 0 1920x1080x24" python3 bench/demarrage/mesurer.py --kavro build/src/kavro [--fois 5]
"""
import argparse
import os
import signal
import statistics
import subprocess
import tempfile
import time


def rss_ko(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for ligne in f:
                if ligne.startswith("VmRSS:"):
                    return int(ligne.split()[1])
    except OSError:
        pass
    return 0


def prive_ko(pid):
    """Memory of the process's own (private) pages, shared libraries apart."""
    total = 0
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for ligne in f:
                if ligne.startswith(("Private_Clean:", "Private_Dirty:")):
                    total += int(ligne.split()[1])
    except OSError:
        pass
    return total


def descendants(pid):
    enfants = {}
    for entree in os.listdir("/proc"):
        if not entree.isdigit():
            continue
        try:
            with open(f"/proc/{entree}/stat") as f:
                champs = f.read().rsplit(")", 1)[1].split()
            enfants.setdefault(int(champs[1]), []).append(int(entree))
        except (OSError, IndexError):
            continue
    resultat, a_voir = [], [pid]
    while a_voir:
        for enfant in enfants.get(a_voir.pop(), []):
            resultat.append(enfant)
            a_voir.append(enfant)
    return resultat


def nom(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return "?"


def une_mesure(kavro, repos):
    with tempfile.TemporaryDirectory(prefix="kavro-bench-") as dossier:
        repere = os.path.join(dossier, "premiere-reponse")
        env = dict(os.environ, KAVRO_DATA_DIRECTORY=dossier, GDK_BACKEND="x11", KAVRO_MESURE_DEMARRAGE=repere)
        debut = time.time()
        processus = subprocess.Popen([kavro], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            limite = time.monotonic() + 60
            while not os.path.exists(repere) or os.path.getsize(repere) == 0:
                if time.monotonic() > limite or processus.poll() is not None:
                    raise RuntimeError("the main page never had a command answered")
                time.sleep(0.005)
            with open(repere) as f:
                premiere = float(f.read()) - debut
            time.sleep(repos)
            propre = rss_ko(processus.pid), prive_ko(processus.pid)
            webkit = {p: rss_ko(p) for p in descendants(processus.pid)}
            return premiere, propre, webkit
        finally:
            processus.send_signal(signal.SIGTERM)
            try:
                processus.wait(timeout=15)
            except subprocess.TimeoutExpired:
                processus.kill()


def main():
    parametres = argparse.ArgumentParser()
    parametres.add_argument("--kavro", required=True)
    parametres.add_argument("--fois", type=int, default=5)
    parametres.add_argument("--repos", type=float, default=10.0)
    a = parametres.parse_args()

    premieres, propres, webkits = [], [], []
    for i in range(a.fois):
        premiere, propre, webkit = une_mesure(os.path.abspath(a.kavro), a.repos)
        detail = ", ".join(f"{nom(p)} {k / 1024:.1f}" for p, k in sorted(webkit.items()))
        print(f"run {i + 1}: first answered invoke {premiere * 1000:.0f} ms; kavro RSS {propre[0] / 1024:.1f} MiB "
              f"(private {propre[1] / 1024:.1f} MiB); WebKit processes RSS (MiB): {detail}")
        premieres.append(premiere)
        propres.append(propre)
        webkits.append(sum(webkit.values()))
    print(f"median over {a.fois} runs: first answered invoke {statistics.median(premieres) * 1000:.0f} ms, "
          f"kavro after {a.repos:.0f} s idle: RSS {statistics.median(p[0] for p in propres) / 1024:.1f} MiB, "
          f"private {statistics.median(p[1] for p in propres) / 1024:.1f} MiB; "
          f"WebKit processes together {statistics.median(webkits) / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
