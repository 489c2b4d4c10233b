"""An update of the real program on this machine: an installation root holding
the program as version 1.23.1, a signed mandatory 1.24.0 made by
scripts/publier_maj.sh whose bin/kavro answers --version and starts the real
program, and a small update server on 127.0.0.1 that notes what it served."""
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

PROGRAMME_1_24_0 = """#!/bin/sh
if [ "$1" = --version ]; then echo 1.24.0; exit 0; fi
exec "$(dirname "$0")/kavro-reel" "$@"
"""


class ServeurMaj:
    """Serves a folder on 127.0.0.1 (any free port); `requetes` holds (time, path) of each GET."""

    def __init__(self, dossier):
        self.requetes = []
        serveur = self

        class Gestionnaire(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=dossier, **kwargs)

            def do_GET(self):
                serveur.requetes.append((time.time(), self.path, self.headers.get("User-Agent", "")))
                super().do_GET()

            def do_POST(self):
                self.send_error(404)

            def log_message(self, *args):
                pass

        self.http = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Gestionnaire)
        self.base = f"http://127.0.0.1:{self.http.server_address[1]}"
        self.fil = threading.Thread(target=self.http.serve_forever, daemon=True)
        self.fil.start()

    def arreter(self):
        self.http.shutdown()
        self.http.server_close()

    def chemins(self):
        return [chemin for _, chemin, _ in self.requetes]


class InstallationEssai:
    """The root <tmp>/installation with versions/1.23.1 = `programme` and current,
    and 1.24.0 published by `publier` (scripts/publier_maj.sh) with `cle`."""

    def __init__(self, programme, cle, publier):
        self.programme, self.cle, self.publier = programme, cle, publier

    def __enter__(self):
        self._temp = tempfile.TemporaryDirectory(prefix="kavro-maj-e2e-", ignore_cleanup_errors=True)
        self.racine = os.path.join(self._temp.name, "installation")
        bin_courant = os.path.join(self.racine, "versions", "1.23.1", "bin")
        os.makedirs(bin_courant)
        shutil.copy2(self.programme, os.path.join(bin_courant, "kavro"))
        os.symlink("versions/1.23.1", os.path.join(self.racine, "current"))

        # 1.24.0: a script answering --version that runs the real program, kept beside it.
        paquet = os.path.join(self._temp.name, "paquet")
        os.makedirs(os.path.join(paquet, "bin"))
        subprocess.run(["strip", "--strip-debug", "-o", os.path.join(paquet, "bin", "kavro-reel"), self.programme],
                       check=True)
        with open(os.path.join(paquet, "bin", "kavro"), "w") as f:
            f.write(PROGRAMME_1_24_0)
        os.chmod(os.path.join(paquet, "bin", "kavro"), 0o755)
        self.publie = os.path.join(self._temp.name, "publie")
        subprocess.run([self.publier, "--cle", self.cle, "--version", "1.24.0", "--programme", paquet,
                        "--sortie", self.publie, "--min-version", "1.24.0", "--notes", "- Kavro 1.24.0: faster sync"],
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(self.publie, "version-linux")) as f:
            self.manifeste = json.load(f)
        self.serveur = ServeurMaj(self.publie)
        return self

    def __exit__(self, *exc):
        self.serveur.arreter()
        self._temp.cleanup()

    def programme_courant(self):
        return os.path.join(self.racine, "current", "bin", "kavro")

    def cible_courante(self):
        return os.readlink(os.path.join(self.racine, "current"))
