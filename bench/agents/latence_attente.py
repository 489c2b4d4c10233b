#!/usr/bin/env python3
"""Latencies of the AI-wait watcher in the real program, under Xvfb and openbox,
with a stand-in Claude Code session inside xterm (as tests/e2e/test_agents.py):
- from the session file going idle, at a random moment between two scans, to
  the "attente-ia" event in the page;
- from the agent's terminal brought to the front to the null event.
Medians of --fois cycles.

    dbus-run-session -- python3 bench/agents/latence_attente.py --kavro build/src/kavro
"""
import argparse
import os
import random
import statistics
import sys

ici = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(ici)), "tests", "e2e"))
from kavro_e2e import Bureau, DossierDonnees  # noqa: E402
from test_agents import Scene  # noqa: E402


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kavro", required=True)
    p.add_argument("--fois", type=int, default=10)
    a = p.parse_args()
    os.environ["KAVRO_BINAIRE"] = os.path.abspath(a.kavro)
    vers_evenement, vers_nul = [], []
    with Bureau() as bureau, DossierDonnees() as donnees:
        scene = Scene(bureau, donnees)
        try:
            scene.demarrer()
            for i in range(a.fois):
                scene.devant_kavro()
                # Anywhere between two scans.
                latence, _ = scene.cycle_claude(random.uniform(0, 2))
                fin, _ = scene.fin_par_le_terminal()
                vers_evenement.append(latence)
                vers_nul.append(fin)
                print(f"cycle {i + 1}: idle -> event {latence * 1000:.0f} ms, terminal in front -> null "
                      f"{fin * 1000:.0f} ms", flush=True)
        finally:
            scene.fermer()
    print(f"medians over {a.fois} cycles: idle -> event {statistics.median(vers_evenement) * 1000:.0f} ms "
          f"(min {min(vers_evenement) * 1000:.0f}, max {max(vers_evenement) * 1000:.0f}); "
          f"terminal in front -> null {statistics.median(vers_nul) * 1000:.0f} ms "
          f"(min {min(vers_nul) * 1000:.0f}, max {max(vers_nul) * 1000:.0f})")


if __name__ == "__main__":
    main()
