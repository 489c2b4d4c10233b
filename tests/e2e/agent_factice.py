"""A stand-in for a Claude Code session, run inside a terminal by the end-to-end
tests: it keeps <dossier>/sessions/<its pid>.json as an interactive session does,
with the status the test writes into the order file, and notes in the journal
file when each status was written. "fin" in the order file ends it."""
import json
import os
import sys
import time


def debut_du_processus():
    with open("/proc/self/stat") as f:
        texte = f.read()
    return texte[texte.rindex(")") + 2:].split()[19]  # field 22


def main():
    dossier, ordres, journal = sys.argv[1:4]
    sessions = os.path.join(dossier, "sessions")
    os.makedirs(sessions, exist_ok=True)
    chemin = os.path.join(sessions, f"{os.getpid()}.json")
    session = {"pid": os.getpid(), "sessionId": "e2e-session", "cwd": os.getcwd(), "kind": "interactive",
               "entrypoint": "cli", "procStart": debut_du_processus()}
    statut = None
    try:
        while True:
            try:
                with open(ordres) as f:
                    ordre = f.read().strip()
            except OSError:
                ordre = ""
            if ordre == "fin":
                break
            if ordre and ordre != statut:
                statut = ordre
                provisoire = chemin + ".tmp"
                with open(provisoire, "w") as f:
                    json.dump(dict(session, status=statut), f)
                os.replace(provisoire, chemin)
                with open(journal, "a") as f:
                    f.write(f"{statut} {time.time()}\n")
            time.sleep(0.02)
    finally:
        try:
            os.remove(chemin)
        except OSError:
            pass


if __name__ == "__main__":
    main()
