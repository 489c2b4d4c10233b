"""A minute of the real program on a bare desktop (X11 and a window manager, a
session bus that starts nothing: no keyring, no notification server, no
accessibility bus, no compositor, no tray host), and beside it one with no session
bus at all: standard error holds only named lines, a page sound and a video played included. Then a notification server
comes on the bus, and the running program uses it; it goes, and nothing is said."""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (INVOQUER, Bureau, BusPrive, DossierDonnees, Verifications, WebDriver,  # noqa: E402
                       attendre, binaire, lanceur_avec_erreurs)

DUREE = 60

# The only lines the program may write on standard error, by their start, in English and French.
LIGNES_PERMISES = (
    "kavro: no keyring on this desktop; the session is kept until Kavro quits",
    "kavro: pas de trousseau sur ce bureau ; la session est gardée jusqu'à ce que Kavro quitte",
    "kavro: session from before the update ",
    "kavro: session d'avant la mise à jour ",
    "kavro: automatic update failed: ",
    "kavro: mise à jour automatique ratée : ",
    "kavro: Wayland session: ",
    "kavro: session Wayland : ",
    "kavro: already running, and it could not be reached",
    "kavro: déjà lancé, et il n'a pas pu être joint",
)


# As the pages play their sounds and videos: the file read into a blob, then a media element.
JOUER = """
const [adresse, genre, fini] = arguments;
fetch(adresse).then((r) => r.blob()).then((b) => {
  const media = document.createElement(genre);
  media.src = URL.createObjectURL(b);
  media.volume = 0;
  document.body.appendChild(media);
  (window.__medias ??= []).push(media);
  return media.play();
}).then(() => fini(true), (e) => fini(String(e)));
"""


def lignes_non_nommees(texte):
    return [ligne for ligne in texte.splitlines() if not ligne.startswith(LIGNES_PERMISES)]


def permises(pilote):
    r = pilote.script_async(INVOQUER, "notifications_permises", {})
    assert r["ok"], r
    return r["valeur"]


def main():
    v = Verifications()
    with Bureau() as bureau, BusPrive() as bus, DossierDonnees() as donnees, DossierDonnees() as sans_bus, \
            tempfile.TemporaryDirectory(prefix="kavro-erreurs-") as dossier:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        sans_bus.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=f"unix:path={dossier}/pas-de-bus")
        erreurs = os.path.join(dossier, "stderr.txt")
        erreurs_sans_bus = os.path.join(dossier, "stderr-sans-bus.txt")
        with open(erreurs_sans_bus, "w") as sortie:
            seul = subprocess.Popen([binaire()], env=sans_bus.env, stdout=subprocess.DEVNULL, stderr=sortie)
        pilote = WebDriver(donnees)
        mock = None
        try:
            pilote.ouvrir_session(programme=lanceur_avec_erreurs(dossier, erreurs))
            attendre(lambda: pilote.script("return document.readyState === 'complete' && !!window.__KAVRO__;"),
                     quoi="the main page")
            debut = time.monotonic()

            def un_son_et_une_video():
                # No sound server nor card here: the web process's media pipelines stay quiet too.
                for adresse, genre in (("/sons/half-rate.m4a", "audio"), ("/intro/kavro-intro.mp4", "video")):
                    assert pilote.script_async(JOUER, adresse, genre) is True, adresse
                attendre(lambda: pilote.script("return window.__medias.every((m) => m.currentTime > 0);"),
                         quoi="the sound and the video to play")
            v.verifier("a page sound and a video play without a sound server", un_son_et_une_video)

            def sans_serveur():
                assert permises(pilote) is False
            v.verifier("no notification server: toasts are not allowed", sans_serveur)

            def une_minute_sans_avertissement():
                time.sleep(max(0.0, DUREE - (time.monotonic() - debut)))
                assert seul.poll() is None, "the program without a bus ended"
                for fichier in (erreurs, erreurs_sans_bus):
                    with open(fichier) as f:
                        texte = f.read()
                    assert not lignes_non_nommees(texte), f"{fichier}: {texte!r}"
            v.verifier(f"{DUREE} s with no desktop service: only named lines on standard error",
                       une_minute_sans_avertissement)

            def serveur_arrive_puis_part():
                nonlocal mock
                mock = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--template", "notification_daemon",
                                         "--parameters", '{"capabilities": "body actions"}'],
                                        env=donnees.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                attendre(lambda: bus.a_un_proprietaire("org.freedesktop.Notifications"), quoi="the mock server")
                attendre(lambda: permises(pilote) is True, quoi="toasts allowed once a server is there")
                mock.terminate()
                mock.wait(timeout=5)
                attendre(lambda: permises(pilote) is False, quoi="toasts not allowed once the server left")
                with open(erreurs) as f:
                    texte = f.read()
                assert not lignes_non_nommees(texte), texte
            v.verifier("a notification server that comes later is used, and its leaving is quiet",
                       serveur_arrive_puis_part)
        finally:
            if mock and mock.poll() is None:
                mock.kill()
            pilote.fermer()
            seul.terminate()
            seul.wait(timeout=15)
    v.terminer()


if __name__ == "__main__":
    main()
