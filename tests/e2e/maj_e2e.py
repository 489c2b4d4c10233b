"""An update of the real program on this machine: an installation root holding
the program built with the test key as its version, a signed mandatory update
made by scripts/publier_maj.sh (a newer build of the program, configured with a
higher version and the same key, or a small script standing for a broken
release), and a small update server on 127.0.0.1 that notes what it served."""
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time


def version_de(programme):
    return subprocess.run([programme, "--version"], capture_output=True, text=True, check=True,
                          timeout=30).stdout.strip()


class ServeurMaj:
    """Serves a folder on 127.0.0.1 (any free port); `requetes` holds (time, path, user agent) of
    each GET and `plages` its (path, Range, If-Range) headers. "Range: bytes=N-" is honoured (a 206
    from byte N) unless an If-Range differs from the file's Last-Modified (then the whole file).
    With `debit` (bytes per second) the bodies are written at that pace, as over a slow link;
    `envois` then holds (path, start, end, bytes) of each body sent, also one cut short when the
    client went away."""

    def __init__(self, dossier, debit=None):
        self.requetes = []
        self.plages = []
        self.envois = []
        serveur = self

        class Gestionnaire(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=dossier, **kwargs)

            def do_GET(self):
                serveur.requetes.append((time.time(), self.path, self.headers.get("User-Agent", "")))
                serveur.plages.append((self.path, self.headers.get("Range"), self.headers.get("If-Range")))
                if not self.servir_plage():
                    super().do_GET()

            def servir_plage(self):
                plage = re.fullmatch(r"bytes=(\d+)-", self.headers.get("Range", ""))
                chemin = self.translate_path(self.path)
                if not plage or not os.path.isfile(chemin):
                    return False
                taille = os.path.getsize(chemin)
                modifie = self.date_time_string(os.path.getmtime(chemin))
                if self.headers.get("If-Range", modifie) != modifie:
                    return False
                debut = int(plage.group(1))
                if debut >= taille:
                    self.send_response(416)
                    self.send_header("Content-Range", f"bytes */{taille}")
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return True
                self.send_response(206)
                self.send_header("Content-Type", self.guess_type(chemin))
                self.send_header("Content-Range", f"bytes {debut}-{taille - 1}/{taille}")
                self.send_header("Content-Length", str(taille - debut))
                self.send_header("Last-Modified", modifie)
                self.end_headers()
                with open(chemin, "rb") as f:
                    f.seek(debut)
                    self.copyfile(f, self.wfile)
                return True

            def copyfile(self, source, sortie):
                if not debit:
                    return super().copyfile(source, sortie)
                debut, envoye = time.monotonic(), 0
                try:
                    while bloc := source.read(16 * 1024):
                        sortie.write(bloc)
                        envoye += len(bloc)
                        retard = debut + envoye / debit - time.monotonic()
                        if retard > 0:
                            time.sleep(retard)
                finally:
                    serveur.envois.append((self.path, debut, time.monotonic(), envoye))

            def do_POST(self):
                self.send_error(404)

            def log_message(self, *args):
                pass

        class Http(http.server.ThreadingHTTPServer):
            def handle_error(self, requete, adresse):
                if not isinstance(sys.exc_info()[1], ConnectionError):  # a client that went away is no error
                    super().handle_error(requete, adresse)

        self.http = Http(("127.0.0.1", 0), Gestionnaire)
        self.base = f"http://127.0.0.1:{self.http.server_address[1]}"
        self.fil = threading.Thread(target=self.http.serve_forever, daemon=True)
        self.fil.start()

    def arreter(self):
        self.http.shutdown()
        self.http.server_close()

    def chemins(self):
        return [chemin for _, chemin, _ in self.requetes]


class InstallationEssai:
    """The root <tmp>/installation with versions/<v> = `programme` (v its --version) and
    current; the update published with `cle` by `publier`: the newer build `nouveau`, or,
    with `script`, a bin/kavro of that text offered as `version`."""

    def __init__(self, programme, cle, publier, nouveau=None, script=None, version=None, taille_archive=None,
                 debit=None):
        self.programme, self.cle, self.publier = programme, cle, publier
        self.nouveau, self.script = nouveau, script
        self.taille_archive, self.debit = taille_archive, debit
        self.version = version_de(programme)
        self.version_nouvelle = version_de(nouveau) if nouveau else version

    def __enter__(self):
        self._temp = tempfile.TemporaryDirectory(prefix="kavro-maj-e2e-", ignore_cleanup_errors=True)
        self.racine = os.path.join(self._temp.name, "installation")
        bin_courant = os.path.join(self.racine, "versions", self.version, "bin")
        os.makedirs(bin_courant)
        shutil.copy2(self.programme, os.path.join(bin_courant, "kavro"))
        os.symlink(f"versions/{self.version}", os.path.join(self.racine, "current"))

        paquet = os.path.join(self._temp.name, "paquet")
        os.makedirs(os.path.join(paquet, "bin"))
        programme_paquet = os.path.join(paquet, "bin", "kavro")
        if self.nouveau:
            subprocess.run(["strip", "--strip-debug", "-o", programme_paquet, self.nouveau], check=True)
        else:
            with open(programme_paquet, "w") as f:
                f.write(self.script)
            os.chmod(programme_paquet, 0o755)
        self.publie = os.path.join(self._temp.name, "publie")
        self._publier(paquet)
        if self.taille_archive:
            # Incompressible bytes bring the archive to the size asked for.
            manque = self.taille_archive - os.path.getsize(os.path.join(self.publie, "Kavro-Linux-x86_64.tar.gz"))
            os.makedirs(os.path.join(paquet, "share"), exist_ok=True)
            with open(os.path.join(paquet, "share", "bourrage"), "wb") as f:
                f.write(os.urandom(max(0, manque - 1024)))
            self._publier(paquet)
        with open(os.path.join(self.publie, "version-linux")) as f:
            self.manifeste = json.load(f)
        self.serveur = ServeurMaj(self.publie, self.debit)
        return self

    def _publier(self, paquet):
        subprocess.run([self.publier, "--cle", self.cle, "--version", self.version_nouvelle,
                        "--programme", paquet, "--sortie", self.publie, "--min-version", self.version_nouvelle,
                        "--notes", f"- Kavro {self.version_nouvelle}: faster sync"],
                       check=True, stdout=subprocess.DEVNULL)

    def taille(self):
        return os.path.getsize(os.path.join(self.publie, "Kavro-Linux-x86_64.tar.gz"))

    def __exit__(self, *exc):
        self.serveur.arreter()
        self._temp.cleanup()

    def programme_courant(self):
        return os.path.join(self.racine, "current", "bin", "kavro")

    def cible_courante(self):
        return os.readlink(os.path.join(self.racine, "current"))

    def versions(self):
        return sorted(os.listdir(os.path.join(self.racine, "versions")))

    def dossiers_telechargement(self):
        return [n for n in os.listdir(self.racine) if n.startswith("kavro-update-")]

    def octets_telecharges(self):
        """The bytes of the archive that the download folders hold, in part or whole."""
        total = 0
        for dossier in self.dossiers_telechargement():
            for nom in ("Kavro-Linux-x86_64.tar.gz.partiel", "Kavro-Linux-x86_64.tar.gz"):
                try:
                    total += os.path.getsize(os.path.join(self.racine, dossier, nom))
                except OSError:
                    pass
        return total


def executable_de(pid):
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return ""


def veilleurs(racine):
    """The pids of the watchers of this installation (`kavro --veiller-bascule <pid> <root>`)."""
    trouves = []
    for nom in os.listdir("/proc"):
        if not nom.isdigit():
            continue
        try:
            with open(f"/proc/{nom}/cmdline", "rb") as f:
                arguments = f.read().split(b"\0")
        except OSError:
            continue
        if b"--veiller-bascule" in arguments and racine.encode() in arguments:
            trouves.append(int(nom))
    return trouves


class Sortie:
    """The lines a process writes on standard error, read as they come."""

    def __init__(self, flux):
        self.lignes = []
        self.fil = threading.Thread(target=self._lire, args=(flux,), daemon=True)
        self.fil.start()

    def _lire(self, flux):
        for ligne in iter(flux.readline, b""):
            self.lignes.append(ligne.decode(errors="replace").rstrip("\n"))

    def compter(self, texte):
        return sum(1 for ligne in self.lignes if ligne == texte)
