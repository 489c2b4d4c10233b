"""Helpers of the end-to-end tests: the real kavro program under X11, with a
temporary data folder, and a small WebDriver client (WebKitWebDriver over
plain HTTP) to drive its main page."""
import ctypes
import ctypes.util
import json
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "bench", "processus"))
from lecture_proc import a_fini, descendants, nom as nom_processus  # noqa: E402


def fuseau_a_l_heure(heure):
    """A time zone, by a name the pages' ICU knows too, in which it is now about `heure`
    o'clock: the same day as in UTC where such a zone exists (UTC-12 to UTC+14)."""
    decalage = heure - time.gmtime().tm_hour
    if decalage > 14:
        decalage -= 24
    elif decalage < -12:
        decalage += 24
    return f"Etc/GMT{-decalage:+d}"


def a_l_heure(heure):
    """Pins this test (the programs it starts, their pages, its fake server and its own dates)
    to about `heure` o'clock local time, whatever the hour of the run. The pages follow the wall
    clock: the bar lights the goal's countdown from 18 h and the main page raises the day verdict
    from 20 h, over what a test may look at; near midnight a day key changes under a test. A test
    that needs an hour calls this first in its main(); the others hold at any hour."""
    os.environ["TZ"] = fuseau_a_l_heure(heure)
    time.tzset()


def binaire():
    """The program under test: --kavro <path> on the command line, or KAVRO_BINAIRE."""
    if "--kavro" in sys.argv:
        return os.path.abspath(sys.argv[sys.argv.index("--kavro") + 1])
    return os.environ["KAVRO_BINAIRE"]


def attendre(condition, delai=15.0, pas=0.1, quoi="condition"):
    fin = time.monotonic() + delai
    while time.monotonic() < fin:
        valeur = condition()
        if valeur:
            return valeur
        time.sleep(pas)
    raise AssertionError(f"timed out waiting for {quoi}")


class DossierDonnees:
    """A temporary data folder, given to kavro through KAVRO_DATA_DIRECTORY; its
    server is `serveur` (by default a closed port on this machine)."""

    def __init__(self, serveur="http://127.0.0.1:9"):
        self.serveur = serveur

    def __enter__(self):
        self._temp = tempfile.TemporaryDirectory(prefix="kavro-e2e-", ignore_cleanup_errors=True)
        self.chemin = self._temp.name
        # The tests read French texts: the program speaks French whatever the machine's language
        # (a test of English sets LANGUAGE itself).
        self.env = dict(os.environ, KAVRO_DATA_DIRECTORY=self.chemin, GDK_BACKEND="x11", LANGUAGE="fr")
        # Nothing leaves this machine.
        with open(os.path.join(self.chemin, "reglages.json"), "w") as f:
            json.dump({"serverUrl": self.serveur}, f)
        return self

    def __exit__(self, *exc):
        self._temp.cleanup()

    def pid_en_cours(self):
        """The pid written in the lock file by the running instance, if any."""
        try:
            with open(os.path.join(self.chemin, "kavro.lock")) as f:
                texte = f.read().strip()
            return int(texte) if texte else None
        except (OSError, ValueError):
            return None

    def prise(self):
        return os.path.join(self.chemin, "kavro.sock")


def lancer(donnees, *arguments):
    return subprocess.Popen([binaire(), *arguments], env=donnees.env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def fenetres_visibles(pid):
    """Ids of the mapped X11 windows of process `pid`."""
    sortie = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "^Kavro$"],
                            capture_output=True, text=True)
    return sortie.stdout.split()


def envoyer_sur_prise(donnees, ligne):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.connect(donnees.prise())
        s.sendall(ligne.encode() + b"\n")


def port_libre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriver:
    """A WebKitWebDriver session whose browser is kavro --automation."""

    def __init__(self, donnees):
        self.port = port_libre()
        self.base = f"http://127.0.0.1:{self.port}"
        # What the driver and the browser it starts (kavro: its standard error) write, told
        # with a failed command: whether kavro had ended, and how.
        self.journal = tempfile.TemporaryFile(prefix="kavro-e2e-pilote-")
        self.pilote = subprocess.Popen(["WebKitWebDriver", f"--port={self.port}"], env=donnees.env,
                                       stdout=self.journal, stderr=self.journal)
        self.session = None
        attendre(self._pret, quoi="WebKitWebDriver")

    def ouvrir_session(self, arguments=("--automation",), delai=30, programme=None):
        """Has the driver start kavro (or `programme`, a script that starts it) with
        `arguments` and open a session on its main page."""
        reponse = self.requete("POST", "/session", {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": programme or binaire(), "args": list(arguments)}}}}, delai=delai)
        self.session = reponse["sessionId"]
        return self

    def _pret(self):
        try:
            return self.requete("GET", "/status")["ready"]
        except (OSError, urllib.error.URLError):
            return False

    def requete(self, methode, chemin, corps=None, delai=30):
        donnees = None if corps is None else json.dumps(corps).encode()
        requete = urllib.request.Request(self.base + chemin, data=donnees, method=methode,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(requete, timeout=delai) as r:
                return json.loads(r.read() or b"{}").get("value")
        except urllib.error.HTTPError as e:
            raise AssertionError(f"WebDriver {methode} {chemin}: {e.code} {e.read()[:500]!r}{self.contexte()}")

    def contexte(self, octets=2000):
        """The browser processes the driver started, ended or running, and the end of what
        they and the driver wrote: a failed command's context."""
        fils = [f"{nom_processus(p)} {p} ({'ended' if a_fini(p) else 'running'})" for p in descendants(self.pilote.pid)]
        taille = os.fstat(self.journal.fileno()).st_size
        # pread leaves the offset the writers share where it is.
        fin = os.pread(self.journal.fileno(), octets, max(0, taille - octets)).decode(errors="replace").rstrip()
        texte = f"\n  the driver's browser processes: {', '.join(fils) or 'none left'}"
        return texte + (f"\n  what they wrote last:\n{fin}" if fin else "\n  they wrote nothing")

    def script(self, code, *args):
        """Runs `code` (a function body) in the main page; returns its value."""
        return self.requete("POST", f"/session/{self.session}/execute/sync", {"script": code, "args": list(args)})

    def script_async(self, code, *args):
        """Runs `code` with a callback as its last argument (arguments[arguments.length-1])."""
        return self.requete("POST", f"/session/{self.session}/execute/async", {"script": code, "args": list(args)})

    def page_de_la_fenetre(self, etiquette):
        """Scripts run in the page of that window from now on: its handle, or None while no
        window shows that page (a page reloading, or the bar's before the main page drew)."""
        for h in self.requete("GET", f"/session/{self.session}/window/handles"):
            self.requete("POST", f"/session/{self.session}/window", {"handle": h})
            try:
                if self.script("return window.__KAVRO__ && window.__KAVRO__.label;") == etiquette:
                    return h
            except Exception:  # noqa: BLE001 - a page reloading answers nothing yet
                pass
        return None

    def aller_a(self, etiquette, delai=15):
        """As page_de_la_fenetre, waiting for the page."""
        return attendre(lambda: self.page_de_la_fenetre(etiquette), delai=delai, quoi=f"the page of the window {etiquette}")

    def fermer(self):
        if self.session:
            try:
                self.requete("DELETE", f"/session/{self.session}", delai=10)
            except Exception:  # noqa: BLE001 - the driver is stopped below anyway
                pass
        self.pilote.send_signal(signal.SIGTERM)
        try:
            self.pilote.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.pilote.kill()
        self.journal.close()


class Verifications:
    """Runs named checks one after the other; the test fails if one fails."""

    def __init__(self):
        self.echecs = []

    def verifier(self, nom, fonction):
        try:
            fonction()
            print(f"ok   {nom}")
        except Exception as e:  # noqa: BLE001 - a failed check is reported, the others still run
            print(f"FAIL {nom}: {e}")
            self.echecs.append(nom)

    def terminer(self):
        if self.echecs:
            print(f"{len(self.echecs)} check(s) failed: {', '.join(self.echecs)}")
            sys.exit(1)


# Calls the bridge and returns {ok, valeur} whether it resolves or rejects.
INVOQUER = """
const [cmd, args, fini] = arguments;
window.__KAVRO__.invoke(cmd, args).then(
  (valeur) => fini({ ok: true, valeur }),
  (valeur) => fini({ ok: false, valeur }));
"""


# Reading and clicking the page by a CSS selector.
TEXTE = "const e = document.querySelector(arguments[0]); return e ? e.innerText : null;"
COMPTE = "return document.querySelectorAll(arguments[0]).length;"
CLIQUER = "const e = document.querySelector(arguments[0]); if (e) e.click(); return !!e;"


def texte(pilote, selecteur):
    """The element's shown text with its no-break spaces made plain ('' when it is not there)."""
    return (pilote.script(TEXTE, selecteur) or "").replace("\u00a0", " ")


def cliquer(pilote, selecteur):
    """Clicks the element; fails when it is not there."""
    assert pilote.script(CLIQUER, selecteur), selecteur


def page_posee(pilote, document="document"):
    """Waits until `document` (a script expression: the main page's, or a frame's) runs no
    animation that ends, then for two more frames: what it shows has settled."""
    pilote.script_async(f"""const fini = arguments[arguments.length - 1];
        const d = {document};
        const w = d.defaultView;
        const enCours = () => d.getAnimations().some((a) => a.playState === 'running'
            && a.effect && a.effect.getComputedTiming().endTime !== Infinity);
        const suivre = () => (enCours() ? w.requestAnimationFrame(suivre)
            : w.requestAnimationFrame(() => w.requestAnimationFrame(() => fini(true))));
        suivre();""")


def arreter_kavro(donnees, pilote):
    """The running instance quits on SIGTERM, as at a session's end, and the driver's session closes."""
    pid = donnees.pid_en_cours()
    if pid:
        os.kill(pid, signal.SIGTERM)
        attendre(lambda: not os.path.exists(f"/proc/{pid}"), delai=30, quoi="kavro to quit")
    pilote.fermer()


def demarrer_connecte(pilote, donnees, programme=None, preferences=None):
    """kavro started by the driver (or through `programme`), signed in as the fake
    server's Camille through the bridge, `preferences` set, its page reloaded on the
    signed-in frame; returns the running instance's pid."""
    pilote.ouvrir_session(programme=programme)
    attendre(lambda: pilote.script("return !!document.querySelector('[data-test=cadre]');"), delai=20, quoi="the main frame")
    pid = attendre(donnees.pid_en_cours, quoi="the running instance")
    r = pilote.script_async(INVOQUER, "connexion", {"email": "camille@example.com", "motDePasse": "correct-horse"})
    assert r["ok"] and r["valeur"]["ok"] is True, r
    for nom, valeur in (preferences or {}).items():
        assert pilote.script_async(INVOQUER, "changer_preference", {"nom": nom, "valeur": valeur})["ok"], nom
    # The old document may already show the name: the wait is for the reloaded one.
    pilote.script("window.__kavroAvantRechargement = true; location.reload(); return 1;")
    attendre(lambda: "Camille Durand" in (pilote.script(
        "if (window.__kavroAvantRechargement) return '';"
        "const e = document.querySelector('[data-test=puce-profil]'); return e ? e.innerText : '';") or ""),
        delai=25, quoi="the signed-in frame")
    return pid


def lire_ligne(fd, delai, quoi):
    """The first line written on `fd` within `delai` s."""
    fin = time.monotonic() + delai
    lu = b""
    while b"\n" not in lu:
        reste = fin - time.monotonic()
        if reste <= 0 or not select.select([fd], [], [], reste)[0]:
            raise AssertionError(f"timed out waiting for {quoi}")
        morceau = os.read(fd, 64)
        if not morceau:
            raise AssertionError(f"{quoi}: closed")
        lu += morceau
    return lu.split(b"\n", 1)[0].decode()


def demarrer_xvfb(*options):
    """An Xvfb on a display number it takes itself and says once it listens: tests of other
    runs on this machine take numbers too, and a number chosen here beforehand could reach
    their server. It does not reset when its last client leaves, which would break the
    connection of a window manager still starting. Returns (process, ":N")."""
    lecture, ecriture = os.pipe()
    try:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(ecriture), "-noreset", *options], pass_fds=(ecriture,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(ecriture)
        try:
            return xvfb, ":" + lire_ligne(lecture, 30, "Xvfb's display")
        except AssertionError:
            xvfb.kill()
            xvfb.wait()
            raise
    finally:
        os.close(lecture)


class Bureau:
    """Its own Xvfb (a `largeur` × `hauteur` screen), with openbox."""

    def __init__(self, largeur=1600, hauteur=900):
        self.ecran = f"{largeur}x{hauteur}x24"

    def __enter__(self):
        self.xvfb, self.affichage = demarrer_xvfb("-screen", "0", self.ecran, "-nolisten", "tcp")
        self.env = dict(os.environ, DISPLAY=self.affichage)
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # openbox manages the screen once it names itself on the root window.
        attendre(lambda: "window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                                      capture_output=True, text=True).stdout, quoi="openbox")
        return self

    def __exit__(self, *exc):
        arreter(self.wm, self.xvfb, delai=5)


def arreter(*processus, delai=15):
    """Ends each of these processes still running (None is skipped): TERM, then KILL after `delai` s."""
    for p in processus:
        if p and p.poll() is None:
            p.terminate()
            try:
                p.wait(timeout=delai)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


def fenetres_du_processus(env, pid, nom=None):
    """(id, x, y, width, height) of every mapped window of process `pid`, whose
    title matches the pattern `nom` when given."""
    recherche = ["xdotool", "search", "--onlyvisible", "--pid", str(pid)] + (["--name", nom] if nom else [])
    ids = subprocess.run(recherche, env=env, capture_output=True, text=True).stdout.split()
    fenetres = []
    for i in ids:
        sortie = subprocess.run(["xdotool", "getwindowgeometry", "--shell", i], env=env, capture_output=True,
                                text=True).stdout
        valeurs = dict(ligne.split("=", 1) for ligne in sortie.split() if "=" in ligne)
        if "X" in valeurs:
            fenetres.append((i, int(valeurs["X"]), int(valeurs["Y"]), int(valeurs["WIDTH"]), int(valeurs["HEIGHT"])))
    return fenetres


def clic_droit_plateau(bus, pid, x, y):
    """The tray item's ContextMenu at (x, y), as a StatusNotifier host sends it; False while
    the item is not on the bus `bus` yet."""
    return subprocess.run(["gdbus", "call", "--address", bus.adresse, "--dest", f"org.kde.StatusNotifierItem-{pid}-1",
                           "--object-path", "/StatusNotifierItem", "--method", "org.kde.StatusNotifierItem.ContextMenu",
                           str(x), str(y)], capture_output=True, timeout=10).returncode == 0


def geometries_kavro(env, pid):
    """(x, y, width, height) of every mapped window of the program."""
    return [f[1:] for f in fenetres_du_processus(env, pid, "^Kavro$")]


class BusPrive:
    """A private session bus on which no service can be started by name, with,
    when `trousseau` is true, a Secret Service of its own (gnome-keyring-daemon,
    unlocked with an empty password, its files in a temporary folder). The
    installed services named in `activables` can be started by the bus. Its
    address goes into an env as DBUS_SESSION_BUS_ADDRESS."""

    CONFIGURATION = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
"""

    def __init__(self, trousseau=False, activables=()):
        self.trousseau = trousseau
        self.activables = activables
        self.processus = []

    def __enter__(self):
        self._dossier = tempfile.TemporaryDirectory(prefix="kavro-bus-", ignore_cleanup_errors=True)
        configuration = os.path.join(self._dossier.name, "bus.conf")
        texte = self.CONFIGURATION
        if self.activables:
            services = os.path.join(self._dossier.name, "services")
            os.mkdir(services)
            for nom in self.activables:
                shutil.copy(f"/usr/share/dbus-1/services/{nom}.service", services)
            texte = texte.replace("<auth>", f"<servicedir>{services}</servicedir>\n  <auth>")
        with open(configuration, "w") as f:
            f.write(texte)
        # What the bus starts keeps its files in the bus's folder.
        env_bus = dict(os.environ)
        for nom in ("XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME"):
            env_bus[nom] = os.path.join(self._dossier.name, "demarres", nom.lower())
            os.makedirs(env_bus[nom], mode=0o700)
        bus = subprocess.Popen(["dbus-daemon", f"--config-file={configuration}", "--nofork", "--print-address=1"],
                               env=env_bus, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.processus.append(bus)
        self.adresse = bus.stdout.readline().strip()
        assert self.adresse, "the private session bus did not start"
        if self.trousseau:
            env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.adresse)
            for nom in ("XDG_DATA_HOME", "XDG_RUNTIME_DIR", "HOME"):
                env[nom] = os.path.join(self._dossier.name, nom.lower())
                os.makedirs(env[nom], mode=0o700, exist_ok=True)
            cle = subprocess.Popen(["gnome-keyring-daemon", "--unlock", "--components=secrets", "--foreground"], env=env,
                                   stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            cle.stdin.write(b"\n")
            cle.stdin.close()
            self.processus.append(cle)
            self.env_trousseau = env
            attendre(lambda: subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                                             "org.freedesktop.DBus.GetNameOwner", "string:org.freedesktop.secrets"],
                                            env=env, capture_output=True).returncode == 0, quoi="the keyring")
        return self

    def a_un_proprietaire(self, nom):
        sortie = subprocess.run(["gdbus", "call", "--address", self.adresse, "--dest", "org.freedesktop.DBus",
                                 "--object-path", "/org/freedesktop/DBus",
                                 "--method", "org.freedesktop.DBus.NameHasOwner", nom], capture_output=True, text=True)
        return "true" in sortie.stdout

    def secret(self, nom):
        """The secret the keyring keeps for Kavro under `nom`, or None."""
        sortie = subprocess.run(["secret-tool", "lookup", "nom", nom], env=self.env_trousseau, capture_output=True,
                                text=True, timeout=10)
        return sortie.stdout if sortie.returncode == 0 else None

    def __exit__(self, *exc):
        arreter(*reversed(self.processus), delai=5)
        self._dossier.cleanup()


def lanceur_avec_erreurs(dossier, fichier_erreurs):
    """A small script that starts the program with its standard error in
    `fichier_erreurs` (appended): give it to WebDriver.ouvrir_session as `programme`."""
    chemin = os.path.join(dossier, "kavro-erreurs.sh")
    with open(chemin, "w") as f:
        f.write(f'#!/bin/sh\nexec "{binaire()}" "$@" 2>>"{fichier_erreurs}"\n')
    os.chmod(chemin, 0o755)
    return chemin


def fichiers_contenant(dossiers, texte):
    """Every regular file under `dossiers` whose bytes hold `texte`."""
    motif = texte.encode()
    trouves = []
    for dossier in dossiers:
        for racine, _, noms in os.walk(dossier):
            for nom in noms:
                chemin = os.path.join(racine, nom)
                try:
                    if os.path.isfile(chemin) and not os.path.islink(chemin):
                        with open(chemin, "rb") as f:
                            if motif in f.read():
                                trouves.append(chemin)
                except OSError:
                    pass
    return trouves


def image_x11(env, x, y, l, h):
    """The PNG bytes of that rectangle of the X screen of `env`, now."""
    return subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-video_size", f"{l}x{h}",
                           "-i", f"{env['DISPLAY']}+{x},{y}", "-frames:v", "1", "-c:v", "png", "-f", "image2pipe", "-"],
                          env=env, check=True, capture_output=True).stdout


def capture(env, x, y, l, h, chemin, delai=3.0):
    """A PNG of that rectangle of the X screen of `env` once it holds still (two grabs in a row
    alike: an animation or a late paint has ended), or the last grab after `delai` s (what
    moves for ever, a glow or a video, is taken as it is then)."""
    fin = time.monotonic() + delai
    image = image_x11(env, x, y, l, h)
    while time.monotonic() < fin:
        suivante = image_x11(env, x, y, l, h)
        if suivante == image:
            break
        image = suivante
    with open(chemin, "wb") as f:
        f.write(image)


class _RectangleX(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


def formes_x11(affichage, fenetre):
    """The shapes the X server holds for window `fenetre` (an id), as
    {"contour": rectangles or None when unshaped, "entree": rectangles}, each
    rectangle (x, y, width, height) from the window's origin (XShape, through Xlib)."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    xext = ctypes.CDLL(ctypes.util.find_library("Xext"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    entier, naturel = ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_uint)
    xext.XShapeQueryExtents.argtypes = [ctypes.c_void_p, ctypes.c_ulong, entier, entier, entier, naturel, naturel,
                                        entier, entier, entier, naturel, naturel]
    xext.XShapeGetRectangles.restype = ctypes.POINTER(_RectangleX)
    xext.XShapeGetRectangles.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, entier, entier]
    affichage_x = x11.XOpenDisplay(affichage.encode())
    assert affichage_x, f"cannot open {affichage}"
    try:
        def rectangles(genre):
            nombre, ordre = ctypes.c_int(), ctypes.c_int()
            liste = xext.XShapeGetRectangles(affichage_x, int(fenetre), genre, ctypes.byref(nombre), ctypes.byref(ordre))
            r = [(liste[i].x, liste[i].y, liste[i].width, liste[i].height) for i in range(nombre.value)]
            if liste:
                x11.XFree(liste)
            return r
        e = [ctypes.c_int() for _ in range(6)]
        n = [ctypes.c_uint() for _ in range(4)]
        xext.XShapeQueryExtents(affichage_x, int(fenetre), ctypes.byref(e[0]), ctypes.byref(e[1]), ctypes.byref(e[2]),
                                ctypes.byref(n[0]), ctypes.byref(n[1]), ctypes.byref(e[3]), ctypes.byref(e[4]),
                                ctypes.byref(e[5]), ctypes.byref(n[2]), ctypes.byref(n[3]))
        forme_bornee = bool(e[0].value)
        return {"contour": rectangles(0) if forme_bornee else None, "entree": rectangles(2)}  # ShapeBounding, ShapeInput
    finally:
        x11.XCloseDisplay(affichage_x)


class _ImageX(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class ImageEcran:
    """Pixels read from the X screen: `largeur` × `hauteur`, 4 bytes each (blue, green, red, unused)."""

    def __init__(self, largeur, hauteur, octets):
        self.largeur, self.hauteur, self.octets = largeur, hauteur, octets

    def pixel(self, i, j):
        o = (j * self.largeur + i) * 4
        return self.octets[o + 2], self.octets[o + 1], self.octets[o]

    def noirs(self, seuil=12):
        """(i, j) of every pixel whose three channels are all below `seuil`."""
        petit = bytes(1 if v < seuil else 0 for v in range(256))
        n = self.largeur * self.hauteur
        b, v, r = (int.from_bytes(self.octets[canal::4].translate(petit), "big") for canal in range(3))
        octets = (b & v & r).to_bytes(n, "big")
        positions, i = [], octets.find(1)
        while i >= 0:
            positions.append((i % self.largeur, i // self.largeur))
            i = octets.find(1, i + 1)
        return positions

    def couleurs(self):
        """How many different colours the image holds."""
        return len(set(memoryview(self.octets).cast("I")))

    def png(self, chemin):
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgr0", "-video_size",
                        f"{self.largeur}x{self.hauteur}", "-i", "-", "-frames:v", "1", chemin],
                       input=self.octets, check=True)


class EcranX11:
    """A connection to the X screen `affichage` that reads rectangles of it in a few
    milliseconds (XGetImage of the root window; 24-bit TrueColor as Xvfb's), fast enough
    to follow a window from its mapping to its first frames."""

    def __init__(self, affichage):
        self.affichage = affichage

    def __enter__(self):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(_ImageX)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.POINTER(_ImageX)]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.connexion = self.x11.XOpenDisplay(self.affichage.encode())
        assert self.connexion, f"cannot open {self.affichage}"
        self.racine = self.x11.XDefaultRootWindow(self.connexion)
        return self

    def lire(self, x, y, largeur, hauteur):
        image = self.x11.XGetImage(self.connexion, self.racine, x, y, largeur, hauteur, 0xFFFFFFFF, 2)  # ZPixmap
        assert image, "XGetImage failed"
        try:
            i = image.contents
            assert i.bits_per_pixel == 32 and i.byte_order == 0, (i.bits_per_pixel, i.byte_order)
            brut = ctypes.string_at(i.data, i.bytes_per_line * hauteur)
            ligne = largeur * 4
            octets = brut if i.bytes_per_line == ligne else b"".join(
                brut[j * i.bytes_per_line:j * i.bytes_per_line + ligne] for j in range(hauteur))
            return ImageEcran(largeur, hauteur, octets)
        finally:
            self.x11.XDestroyImage(image)

    def compositeur(self):
        """Whether a compositing manager owns the screen (its _NET_WM_CM_S0 selection)."""
        self.x11.XInternAtom.restype = ctypes.c_ulong
        self.x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x11.XGetSelectionOwner.restype = ctypes.c_ulong
        self.x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        return self.x11.XGetSelectionOwner(self.connexion, self.x11.XInternAtom(self.connexion, b"_NET_WM_CM_S0", 0)) != 0

    def __exit__(self, *exc):
        self.x11.XCloseDisplay(self.connexion)
