"""The red screen of the real program under a window manager: the settings
page's try covers the monitor with its red window at the monitor's geometry,
and it closes when the try ends. There is no sound server: the try is silent,
not an error. (GTK sees only monitors backed by a RandR output, and Xvfb has
one output, so the several-monitor cases are covered by the core's tests.)"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import DossierDonnees, Verifications, WebDriver, attendre  # noqa: E402

INVOQUER = """
const [cmd, args, fini] = arguments;
window.__KAVRO__.invoke(cmd, args).then(
  (valeur) => fini({ ok: true, valeur }),
  (valeur) => fini({ ok: false, valeur }));
"""

MONITEURS = [(0, 0, 1600, 900)]


def affichage_libre():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return f":{n}"
    raise AssertionError("no free X display number")


class Bureau:
    """Its own Xvfb, with openbox."""

    def __enter__(self):
        self.affichage = affichage_libre()
        self.xvfb = subprocess.Popen(["Xvfb", self.affichage, "-screen", "0", "1600x900x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = dict(os.environ, DISPLAY=self.affichage)
        attendre(lambda: subprocess.run(["xrandr", "--query"], env=self.env, capture_output=True).returncode == 0,
                 quoi="Xvfb")
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        return self

    def __exit__(self, *exc):
        for p in (self.wm, self.xvfb):
            p.terminate()
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()


def geometries_kavro(env, pid):
    """(x, y, width, height) of every mapped window of the program."""
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "^Kavro$"],
                         env=env, capture_output=True, text=True).stdout.split()
    geometries = []
    for i in ids:
        sortie = subprocess.run(["xdotool", "getwindowgeometry", "--shell", i], env=env, capture_output=True,
                                text=True).stdout
        valeurs = dict(ligne.split("=", 1) for ligne in sortie.split() if "=" in ligne)
        if "X" in valeurs:
            geometries.append((int(valeurs["X"]), int(valeurs["Y"]), int(valeurs["WIDTH"]), int(valeurs["HEIGHT"])))
    return geometries


def main():
    v = Verifications()
    with Bureau() as bureau, DossierDonnees() as donnees:
        donnees.env.update(DISPLAY=bureau.affichage)
        donnees.env.pop("PULSE_SERVER", None)
        donnees.env["PULSE_RUNTIME_PATH"] = os.path.join(donnees.chemin, "pas-de-pulse")
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session()
            attendre(lambda: pilote.script("return document.readyState === 'complete' && !!window.__KAVRO__;"),
                     quoi="the main page")
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")

            def essai_couvre_les_deux_ecrans():
                r = pilote.script_async(INVOQUER, "essayer_ecran_rouge", {})
                assert r == {"ok": True, "valeur": None}, r
                attendre(lambda: all(m in geometries_kavro(bureau.env, pid) for m in MONITEURS), delai=8,
                         quoi=f"red windows at {MONITEURS}, saw {geometries_kavro(bureau.env, pid)}")
            v.verifier("the try covers the monitor at its geometry", essai_couvre_les_deux_ecrans)

            def ils_se_ferment():
                attendre(lambda: not any(m in geometries_kavro(bureau.env, pid) for m in MONITEURS), delai=15,
                         quoi="the red windows to close")
            v.verifier("the red window closes when the try ends", ils_se_ferment)

            def toujours_vivant():
                r = pilote.script_async(INVOQUER, "micro_allume", {})
                assert r["ok"], r
            v.verifier("without a sound server the program keeps running", toujours_vivant)
        finally:
            pilote.fermer()
    v.terminer()


if __name__ == "__main__":
    main()
