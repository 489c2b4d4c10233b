"""The real program's life: both windows mapped, one instance per data folder
(a second launch hands over and exits 0), and the quit paths (SIGTERM, the
"quit" line on the socket) that end it with status 0."""
import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import DossierDonnees, Verifications, attendre, envoyer_sur_prise, fenetres_visibles, lancer  # noqa: E402


def demarrer(donnees):
    kavro = lancer(donnees)
    attendre(lambda: donnees.pid_en_cours() == kavro.pid and os.path.exists(donnees.prise()),
             quoi="the lock and the socket")
    return kavro


def finir(kavro):
    if kavro.poll() is None:
        kavro.kill()
    kavro.wait()


def main():
    v = Verifications()
    with DossierDonnees() as donnees:
        kavro = demarrer(donnees)
        try:
            def fenetres_montrees():
                fenetres = attendre(lambda: len(fenetres_visibles(kavro.pid)) >= 2 and fenetres_visibles(kavro.pid),
                                    quoi="the main window and the bar")
                assert len(fenetres) == 2, fenetres
            v.verifier("both windows are mapped", fenetres_montrees)

            def seconde_instance():
                seconde = lancer(donnees, "kavro://clan/essai")
                code = seconde.wait(timeout=15)
                assert code == 0, (code, seconde.stderr.read())
                assert kavro.poll() is None, "the first instance ended"
                assert donnees.pid_en_cours() == kavro.pid
            v.verifier("a second launch hands over and exits 0", seconde_instance)

            def sigterm():
                kavro.send_signal(signal.SIGTERM)
                code = kavro.wait(timeout=15)
                assert code == 0, (code, kavro.stderr.read())
            v.verifier("SIGTERM ends Kavro with status 0", sigterm)
        finally:
            finir(kavro)

        def quit_sur_la_prise():
            suivant = demarrer(donnees)
            try:
                envoyer_sur_prise(donnees, "quit")
                assert suivant.wait(timeout=15) == 0
            finally:
                finir(suivant)
        v.verifier("a quit line on the socket ends Kavro with status 0", quit_sur_la_prise)

        def rien_ne_reste():
            # A quit request leaves nothing behind: the next start keeps running.
            apres = demarrer(donnees)
            try:
                try:
                    apres.wait(timeout=2)
                except subprocess.TimeoutExpired:
                    pass
                assert apres.poll() is None, "a new start ended at once"
                os.kill(apres.pid, signal.SIGINT)
                assert apres.wait(timeout=15) == 0
            finally:
                finir(apres)
        v.verifier("the next start after a quit keeps running; SIGINT ends it", rien_ne_reste)
    v.terminer()


if __name__ == "__main__":
    main()
