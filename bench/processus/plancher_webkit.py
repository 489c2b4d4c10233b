#!/usr/bin/env python3
"""The floor under cpu_kavro.py's figures at rest: a bare WebKitGTK program
(bench_plancher_webkit, no Kavro code) under the same Xvfb and openbox, with
the main window's and the bar's two views:
- static pages;
- each page running its own one-second timer;
- one script a second evaluated from the UI process in one view, then in both,
  as the core sends its counter status to every page each second;
- the same with both pages writing the seconds on screen, as the bar's timer
  does while a session runs;
- the status as the text argument of one unchanging function body instead of
  a new script each second, with and without the seconds written.
Same measure as cpu_kavro.py: % of one core of the program and, apart, of the
WebKit processes it started; medians of --fois runs of --duree seconds.

    dbus-run-session -- python3 bench/processus/plancher_webkit.py --banc build/bench/processus/bench_plancher_webkit
"""
import argparse
import os
import subprocess
import sys
import time

ici = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(ici)), "tests", "e2e"))
sys.path.insert(0, ici)
from cpu_kavro import mesurer  # noqa: E402
from kavro_e2e import Bureau  # noqa: E402
from tours import mesurer_tour_a_tour  # noqa: E402

CAS = {
    "two static pages": (2, "rien"),
    "two pages, each with its own 1 s timer": (2, "minuterie"),
    "one page, one script a second from the UI process": (1, "script"),
    "two pages, one script a second each": (2, "script"),
    "two pages, one script a second each, the seconds written on screen": (2, "texte"),
    "the same, the status as the argument of one unchanging function": (2, "texte-fonction"),
    "two pages, the status as the argument of one unchanging function, nothing written": (2, "fonction"),
}


def une_mesure(banc, bureau, fenetres, mode, duree):
    programme = subprocess.Popen([banc, str(fenetres), mode], env=dict(os.environ, DISPLAY=bureau.affichage),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(5)  # the web process started and the pages loaded
        return mesurer(programme.pid, duree)
    finally:
        programme.terminate()
        programme.wait(timeout=30)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--banc", required=True, help="the bench_plancher_webkit program")
    p.add_argument("--fois", type=int, default=3)
    p.add_argument("--duree", type=float, default=40.0)
    p.add_argument("--modes", help="only the cases of these modes, comma-separated (rien,script,texte-fonction…)")
    a = p.parse_args()
    modes = set(a.modes.split(",")) if a.modes else None
    cas = {c: v for c, v in CAS.items() if modes is None or v[1] in modes}
    if not cas:
        p.error(f"no case has the modes {a.modes}")
    banc = os.path.abspath(a.banc)
    with Bureau() as bureau:
        medianes = mesurer_tour_a_tour(a.fois, cas, lambda cas: une_mesure(banc, bureau, *cas, a.duree),
                                       ("program", "WebKit processes"))
    print(f"medians over {a.fois} runs of {a.duree:.0f} s (% of one core):")
    for c, (programme, webkit) in medianes.items():
        print(f"  {c}: program {programme:.3f} %, WebKit processes {webkit:.3f} %")


if __name__ == "__main__":
    main()
