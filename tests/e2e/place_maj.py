"""An update never takes the room of the user's data. The installation root and
the data folder on one small file system (a tmpfs of the program's own mount
namespace, as both sit under the home folder in practice) with less room than a
signed mandatory release and the reserve Kavro keeps; a session runs and its
user works. The program does not download the release, says why on standard
error in French (what it needs and what is free), leaves no part of the archive
and the file system its room; at SIGTERM it ends with 0 without a line of lost
time, and the day file holds the session's seconds.

Usage: place_maj.py --kavro <program built with the test key> --nouveau <newer build, same key>
                    --cle <their private key> --publier scripts/publier_maj.sh
"""
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import Bureau, Verifications, attendre  # noqa: E402
from maj_e2e import InstallationEssai, Sortie  # noqa: E402
from mise_a_jour import passation_recente  # noqa: E402

MARGE = 24 << 20  # room left on the small file system: less than any release and the reserve
MANQUE = re.compile(r"^kavro: mise à jour automatique ratée : Il n'y a pas assez d'espace libre pour cette mise "
                    r"à jour : il lui faut (\d+,\d) Mio et (\d+,\d) Mio est libre\. .*\(.+\)$")
PERTES = ("kavro: le temps compté ne peut pas être enregistré", "de temps compté n'a pas pu être écrit")

# In a mount namespace of its own: the small file system, the installation and
# the settings copied onto it, the program run there; once it has ended, what its
# data folder holds is copied out (the file system goes with the namespace).
PETIT = """
mount -t tmpfs -o size="$2" kavro-petit "$1" || exit 97
cp -a "$3" "$1/installation" && mkdir "$1/donnees" && cp "$4" "$1/donnees/reglages.json" || exit 98
KAVRO_DATA_DIRECTORY="$1/donnees" "$1/installation/current/bin/kavro" &
kavro=$!
wait "$kavro"
statut=$?
cp -a "$1/donnees/." "$5/"
exit "$statut"
"""


def argument(nom):
    return os.path.abspath(sys.argv[sys.argv.index(nom) + 1])


def taille_de(dossier):
    total = 0
    for racine, _, fichiers in os.walk(dossier):
        for nom in fichiers:
            total += os.lstat(os.path.join(racine, nom)).st_size
    return total


def programme_enfant_de(pid):
    """The program started by the shell `pid` (not one of the commands before it)."""
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            enfants = [int(n) for n in f.read().split()]
    except OSError:
        return None
    for enfant in enfants:
        try:
            if os.readlink(f"/proc/{enfant}/exe").endswith("/bin/kavro"):
                return enfant
        except OSError:
            pass
    return None


def main():
    programme, nouveau = argument("--kavro"), argument("--nouveau")
    cle, publier = argument("--cle"), argument("--publier")
    v = Verifications()
    essai = subprocess.run(["unshare", "--map-root-user", "--mount", "sh", "-c",
                            "mount -t tmpfs -o size=1m t /mnt"], capture_output=True)
    if essai.returncode != 0:
        print(f"skipped: no mount namespace here ({essai.stderr.decode(errors='replace').strip()})")
        return

    with Bureau() as bureau, tempfile.TemporaryDirectory(prefix="kavro-place-") as temp, \
            InstallationEssai(programme, cle, publier, nouveau=nouveau) as installation:
        petit, apres = os.path.join(temp, "petit"), os.path.join(temp, "apres")
        os.makedirs(petit)
        os.makedirs(apres)
        reglages = os.path.join(temp, "reglages.json")
        with open(reglages, "w") as f:
            json.dump({"deviceId": "e2e", "serverUrl": installation.serveur.base,
                       "ecrans": {"majSession": passation_recente()}}, f)
        taille = taille_de(installation.racine) + MARGE
        env = dict(os.environ, DISPLAY=bureau.affichage, GDK_BACKEND="x11", LANGUAGE="fr",
                   XDG_DATA_HOME=os.path.join(temp, "xdg"))
        coquille = subprocess.Popen(
            ["unshare", "--map-root-user", "--mount", "--propagation", "private", "sh", "-c", PETIT, "sh",
             petit, str(taille), installation.racine, reglages, apres],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        erreurs = Sortie(coquille.stderr)
        debut = time.monotonic()
        actif = threading.Event()

        def bouger():  # the user keeps working: the session stays busy
            while not actif.wait(2):
                subprocess.run(["xdotool", "mousemove_relative", "--", "3", "0"], env=env, capture_output=True)
                subprocess.run(["xdotool", "mousemove_relative", "--", "-3", "0"], env=env, capture_output=True)
        threading.Thread(target=bouger, daemon=True).start()
        kavro = None
        try:
            vu = lambda chemin: f"/proc/{kavro}/root{petit}/{chemin}"  # noqa: E731

            def refuse_faute_de_place():
                nonlocal kavro
                kavro = attendre(lambda: programme_enfant_de(coquille.pid), delai=30, quoi="the program started")
                ligne = attendre(lambda: next((l for l in erreurs.lignes if MANQUE.match(l)), None),
                                 delai=120, pas=0.2, quoi="the line saying the room lacks")
                besoin, libre = (float(x.replace(",", ".")) for x in MANQUE.match(ligne).groups())
                assert besoin > libre and libre <= MARGE / (1 << 20), ligne
                racine = vu("installation")
                parties = [n for d in os.listdir(racine) if d.startswith("kavro-update-")
                           for n in os.listdir(os.path.join(racine, d)) if "tar.gz" in n]
                assert not parties, parties
                etat = os.statvfs(vu(""))
                assert etat.f_bavail * etat.f_frsize >= MARGE - (2 << 20), etat
                assert os.readlink(os.path.join(racine, "current")) == f"versions/{installation.version}"
            v.verifier("short of room, the release is not downloaded and standard error says why in French",
                       refuse_faute_de_place)

            def secondes_du_jour(chemin):
                try:
                    with open(chemin, encoding="utf-8") as f:
                        return sum(s["seconds"] for s in json.load(f)["sessions"])
                except (OSError, ValueError, KeyError):
                    return None

            def chaque_seconde_dans_le_jour():
                nom = os.path.join("days", "accounts", "guest", time.strftime("%Y-%m-%d") + ".json")
                # The session goes on being saved after the refused update (every 15 s).
                avant = secondes_du_jour(vu(os.path.join("donnees", nom))) or 0
                ecrit = attendre(lambda: (n := secondes_du_jour(vu(os.path.join("donnees", nom)))) and n >= avant + 15
                                 and n, delai=90, pas=0.5, quoi="a later save of the day")
                os.kill(kavro, signal.SIGTERM)
                assert coquille.wait(timeout=30) == 0, erreurs.lignes
                ecoule = time.monotonic() - debut
                assert not [l for l in erreurs.lignes if any(p in l for p in PERTES)], erreurs.lignes
                secondes = secondes_du_jour(os.path.join(apres, nom))
                assert secondes is not None and secondes >= ecrit, (secondes, ecrit)
                # The handed-over 598 s and those counted in this run, the start's few seconds aside.
                assert secondes >= 598 + ecoule - 30, (secondes, ecoule)
            v.verifier("at SIGTERM the program ends with 0 and the day file holds the session's seconds",
                       chaque_seconde_dans_le_jour)
        finally:
            actif.set()
            if coquille.poll() is None:
                if kavro:
                    try:
                        os.kill(kavro, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
                coquille.kill()
            coquille.wait()
            print("\n".join(f"stderr: {ligne}" for ligne in erreurs.lignes))
    v.terminer()


if __name__ == "__main__":
    main()
