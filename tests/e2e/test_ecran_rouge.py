"""The red screen of the real program under a window manager: the settings
page's try covers the monitor with its red window at the monitor's geometry,
and it closes when the try ends. There is no sound server: the try is silent,
not an error. (GTK sees only monitors backed by a RandR output, and Xvfb has
one output, so the several-monitor cases are covered by the core's tests.)"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import INVOQUER, Bureau, DossierDonnees, Verifications, WebDriver, attendre, geometries_kavro  # noqa: E402,E501

MONITEURS = [(0, 0, 1600, 900)]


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
