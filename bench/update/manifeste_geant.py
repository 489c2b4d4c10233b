#!/usr/bin/env python3
"""Memory of the real program while its update server answers the manifest with
a huge body (1 GiB by default, made as it is sent, announced by its
Content-Length). The program runs under its own Xvfb; its first automatic check
comes 20 s after start. Prints the program's resident memory just before the
first manifest request, its peak over the following seconds (sampled, and the
kernel's high-water mark), and how many bytes the server could send before
the program hung up.

Usage (no display needed):
  dbus-run-session -- python3 bench/update/manifeste_geant.py --kavro build/kavro [--taille 1073741824]
"""
import argparse
import http.server
import json
import os
import subprocess
import sys
import threading
import time

ici = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ici, "..", "..", "tests", "e2e"))
from kavro_e2e import Bureau, DossierDonnees, attendre  # noqa: E402


class ServeurGeant:
    """Answers every GET of version-linux with `taille` bytes of one JSON object
    whose "notes" never end; notes (time, bytes sent) of each answer."""

    def __init__(self, taille):
        self.envois = []
        self.demandes = []
        serveur = self
        debut = b'{"version":"99.0.0","notes":"'
        bloc = b"a" * (1 << 20)

        class Gestionnaire(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                if "version-linux" not in self.path:
                    self.send_error(404)
                    return
                serveur.demandes.append(time.time())
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(taille))
                self.end_headers()
                envoye = 0
                try:
                    self.wfile.write(debut)
                    envoye = len(debut)
                    while envoye < taille:
                        morceau = bloc[:min(len(bloc), taille - envoye)]
                        self.wfile.write(morceau)
                        envoye += len(morceau)
                except (BrokenPipeError, ConnectionResetError):
                    pass
                serveur.envois.append((time.time(), envoye))

            def do_POST(self):
                self.send_error(404)

            def log_message(self, *args):
                pass

        self.http = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Gestionnaire)
        self.base = f"http://127.0.0.1:{self.http.server_address[1]}"
        threading.Thread(target=self.http.serve_forever, daemon=True).start()

    def arreter(self):
        self.http.shutdown()
        self.http.server_close()


def memoire(pid):
    """(VmRSS, VmHWM) in kB."""
    valeurs = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for ligne in f:
                nom, _, reste = ligne.partition(":")
                if nom in ("VmRSS", "VmHWM"):
                    valeurs[nom] = int(reste.split()[0])
    except OSError:
        return None
    return valeurs.get("VmRSS", 0), valeurs.get("VmHWM", 0)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kavro", required=True)
    p.add_argument("--taille", type=int, default=1 << 30, help="manifest size in bytes")
    p.add_argument("--apres", type=float, default=15, help="seconds watched after the first request")
    a = p.parse_args()

    serveur = ServeurGeant(a.taille)
    try:
        with Bureau() as bureau, DossierDonnees(serveur.base) as donnees:
            env = dict(donnees.env, DISPLAY=bureau.affichage, XDG_DATA_HOME=os.path.join(donnees.chemin, "xdg"))
            processus = subprocess.Popen([os.path.abspath(a.kavro)], env=env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            try:
                echantillons = []  # (time, VmRSS kB)
                fin = None
                while fin is None or time.time() < fin:
                    if processus.poll() is not None:
                        raise SystemExit(f"the program ended ({processus.returncode}): {processus.stderr.read()}")
                    m = memoire(processus.pid)
                    if m:
                        echantillons.append((time.time(), m[0]))
                    if fin is None and serveur.demandes:
                        fin = serveur.demandes[0] + a.apres
                    if fin is None and len(echantillons) > 20 * 120:
                        raise SystemExit("no manifest request within 120 s")
                    time.sleep(0.02)
                premiere = serveur.demandes[0]
                avant = [rss for t, rss in echantillons if t < premiere][-1]
                pendant = max(rss for t, rss in echantillons if t >= premiere)
                hwm = memoire(processus.pid)[1]
                attendre(lambda: len(serveur.envois) >= len(serveur.demandes), delai=30, quoi="the answers ended")
                envoyes = ", ".join(f"{n / 1e6:.2f} MB in {t - premiere:.2f} s" for t, n in serveur.envois)
                print(f"manifest of {a.taille / 2**30:.2f} GiB: {len(serveur.demandes)} request(s); "
                      f"sent before the program hung up: {envoyes}")
                print(f"program's resident memory: {avant / 1024:.0f} MB before the check, "
                      f"peak {pendant / 1024:.0f} MB in the {a.apres:.0f} s after (high-water mark {hwm / 1024:.0f} MB)")
            finally:
                processus.terminate()
                try:
                    processus.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    processus.kill()
                    processus.wait()
    finally:
        serveur.arreter()


if __name__ == "__main__":
    main()
