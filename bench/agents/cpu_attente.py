#!/usr/bin/env python3
"""CPU of the AI-wait watcher inside the real program, under Xvfb and openbox:
the whole kavro process, and apart its two agent threads ("kavro-attente", the
watcher's scans every 2 s, and "kavro-veille-ia", the prompt's checks every
5 s), read from /proc/<pid>/task. "Off" is the process without those threads.
Agent folders: none, or 20 Claude Code sessions of live processes, 300 project
logs (20 recent) and 40 Codex rollouts, with one rollout growing every second
when --actif is given. Each figure is the median of --fois runs of --duree s.

    dbus-run-session -- python3 bench/agents/cpu_attente.py --kavro build/src/kavro
"""
import argparse
import datetime
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

ici = os.path.dirname(os.path.abspath(__file__))
racine = os.path.dirname(os.path.dirname(ici))
sys.path.insert(0, os.path.join(racine, "tests", "e2e"))
sys.path.insert(0, os.path.join(racine, "bench", "processus"))
from kavro_e2e import Bureau, DossierDonnees, attendre  # noqa: E402
from lecture_proc import temps_cpu, temps_cpu_fils  # noqa: E402
from tours import mesurer_tour_a_tour  # noqa: E402

FILS_AGENTS = ("kavro-attente", "kavro-veille-ia")


def dater(chemin, instant):
    os.utime(chemin, (instant, instant))


def generer(dossier, vivants):
    """The agent files; `vivants`: pids of live processes for the session files."""
    maintenant = time.time()
    ligne = json.dumps({"type": "assistant", "message": {"id": "m", "content": [{"type": "text", "text": "a" * 900}]}})
    fin = json.dumps({"type": "system", "subtype": "turn_duration"})
    for i, pid in enumerate(vivants):
        with open(f"/proc/{pid}/stat") as f:
            debut = f.read().rsplit(")", 1)[1].split()[19]
        chemin = os.path.join(dossier, "claude", "sessions", f"{pid}.json")
        os.makedirs(os.path.dirname(chemin), exist_ok=True)
        with open(chemin, "w") as f:
            json.dump({"pid": pid, "sessionId": f"s{i}", "kind": "interactive", "entrypoint": "cli",
                       "status": "busy", "procStart": debut}, f)
    for i in range(300):
        chemin = os.path.join(dossier, "claude", "projects", f"-home-p{i % 15}", f"{i}.jsonl")
        os.makedirs(os.path.dirname(chemin), exist_ok=True)
        with open(chemin, "w") as f:
            f.write((ligne + "\n") * (1400 if i < 20 else 200) + fin + "\n")
        dater(chemin, maintenant - (60 if i < 20 else 3 * 86400))
    compte = json.dumps({"type": "event_msg", "payload": {"type": "token_count"}})
    rollouts = []
    for i in range(40):
        jour = datetime.date.today() - datetime.timedelta(days=i % 2)
        chemin = os.path.join(dossier, "codex", "sessions", f"{jour:%Y}", f"{jour:%m}", f"{jour:%d}", f"rollout-{i}.jsonl")
        os.makedirs(os.path.dirname(chemin), exist_ok=True)
        with open(chemin, "w") as f:
            f.write((compte + "\n") * 8000 + json.dumps({"type": "event_msg", "payload": {"type": "task_started"}}) + "\n")
        dater(chemin, maintenant - (120 if i < 30 else 86400))
        rollouts.append(chemin)
    return rollouts[0]


def une_mesure(binaire, bureau, avec_agents, actif, duree):
    with DossierDonnees() as donnees, tempfile.TemporaryDirectory(prefix="kavro-cpu-agents-") as agents:
        vivants = []
        actif_chemin = None
        if avec_agents:
            vivants = [subprocess.Popen(["sleep", "3600"]) for _ in range(20)]
            actif_chemin = generer(agents, [p.pid for p in vivants])
        donnees.env.update(DISPLAY=bureau.affichage, CLAUDE_CONFIG_DIR=os.path.join(agents, "claude"),
                           CODEX_HOME=os.path.join(agents, "codex"))
        kavro = subprocess.Popen([binaire], env=donnees.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")
            time.sleep(5)
            debut = time.monotonic()
            total, fils = temps_cpu(pid), temps_cpu_fils(pid)
            while time.monotonic() - debut < duree:
                if actif and actif_chemin:
                    with open(actif_chemin, "a") as f:
                        f.write(json.dumps({"type": "event_msg", "payload": {"type": "token_count"}}) + "\n")
                time.sleep(1)
            ecoule = time.monotonic() - debut
            total = (temps_cpu(pid) - total) / ecoule * 100
            apres = temps_cpu_fils(pid)
            agents_cpu = sum(apres.get(n, 0) - fils.get(n, 0) for n in FILS_AGENTS) / ecoule * 100
        finally:
            kavro.send_signal(signal.SIGTERM)
            kavro.wait(timeout=30)
            for p in vivants:
                p.kill()
                p.wait()
        return total, agents_cpu


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kavro", required=True)
    p.add_argument("--fois", type=int, default=3)
    p.add_argument("--duree", type=float, default=60)
    a = p.parse_args()
    cas = {"no agent folders": (False, False), "20 sessions, 300 logs, 40 rollouts": (True, False),
           "the same, one rollout growing every second": (True, True)}
    with Bureau() as bureau:
        medianes = mesurer_tour_a_tour(a.fois, cas, lambda cas: une_mesure(os.path.abspath(a.kavro), bureau, *cas, a.duree),
                                       ("kavro", "agent threads"))
    print(f"medians over {a.fois} runs of {a.duree:.0f} s (% of one core):")
    for c, (total, agents) in medianes.items():
        print(f"  {c}: kavro {total:.3f} %, agent threads {agents:.4f} %, without them {total - agents:.3f} %")


if __name__ == "__main__":
    main()
