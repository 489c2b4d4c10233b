"""A download that survives its process: the real program downloads a signed
mandatory update over a slow link and is killed (SIGKILL) when half the
archive has come. Started again, it keeps the part it left (the same release
is still offered), asks the server only for the rest ("Range: bytes=N-" with
If-Range), and the same process goes on as the new version; the server sent
the archive's bytes about once in all, and no download folder is left.

Usage: reprise_maj.py --kavro <program built with the test key> --nouveau <newer build, same key>
                      --cle <their private key> --publier scripts/publier_maj.sh
"""
import json
import os
import re
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import Bureau, DossierDonnees, Verifications, attendre  # noqa: E402
from maj_e2e import InstallationEssai, Sortie, executable_de, veilleurs  # noqa: E402

ARCHIVE = "/Kavro-Linux-x86_64.tar.gz"
DEBIT = 300_000  # bytes per second: the ~3 MB archive takes about 10 s


def argument(nom):
    return os.path.abspath(sys.argv[sys.argv.index(nom) + 1])


def main():
    programme, nouveau = argument("--kavro"), argument("--nouveau")
    cle, publier = argument("--cle"), argument("--publier")
    v = Verifications()

    with Bureau() as bureau, DossierDonnees() as donnees, \
            InstallationEssai(programme, cle, publier, nouveau=nouveau, debit=DEBIT) as installation:
        nouvelle = installation.version_nouvelle
        with open(os.path.join(donnees.chemin, "reglages.json"), "w") as f:
            json.dump({"deviceId": "e2e", "serverUrl": installation.serveur.base}, f)
        env = dict(donnees.env, DISPLAY=bureau.affichage, XDG_DATA_HOME=os.path.join(donnees.chemin, "xdg"))

        def lancer():
            p = subprocess.Popen([installation.programme_courant()], env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            return p, Sortie(p.stderr)

        kavro, erreurs = lancer()
        premiers = []
        partie = 0
        try:
            def tue_a_moitie():
                nonlocal partie
                moitie = installation.taille() // 2
                attendre(lambda: installation.octets_telecharges() >= moitie, delai=120, pas=0.02,
                         quoi="half the archive downloaded")
                kavro.send_signal(signal.SIGKILL)
                kavro.wait(timeout=20)
                partie = installation.octets_telecharges()
                assert moitie <= partie < installation.taille(), (partie, installation.taille())
                assert len(installation.dossiers_telechargement()) == 1
                premiers.extend(erreurs.lignes)
            v.verifier("the program is killed with half the archive downloaded", tue_a_moitie)

            def reprend_avec_range():
                nonlocal kavro, erreurs
                kavro, erreurs = lancer()
                dossier = os.path.join(installation.racine, "versions", nouvelle) + "/"
                attendre(lambda: kavro.poll() is not None or executable_de(kavro.pid).startswith(dossier),
                         delai=180, pas=0.1, quoi=f"the same process running {nouvelle}")
                assert kavro.poll() is None, f"the program ended ({kavro.returncode}): {erreurs.lignes}"
                demandes = [(r, si) for chemin, r, si in installation.serveur.plages if chemin.startswith(ARCHIVE)]
                assert len(demandes) == 2, demandes
                assert demandes[0] == (None, None), demandes
                debut = re.fullmatch(r"bytes=(\d+)-", demandes[1][0] or "")
                assert debut and int(debut.group(1)) == partie, (demandes, partie)
                assert demandes[1][1], "If-Range with the validator the server gave"
            v.verifier("started again, it asks only for the rest and runs the new version", reprend_avec_range)

            def une_fois_en_tout():
                envoye = sum(o for chemin, _, _, o in installation.serveur.envois if chemin.startswith(ARCHIVE))
                assert installation.taille() <= envoye < installation.taille() * 1.1, (envoye, installation.taille())
                assert not installation.dossiers_telechargement()
            v.verifier("the server sent the archive about once in all; the download folder is gone",
                       une_fois_en_tout)
        finally:
            if kavro.poll() is None:
                kavro.send_signal(signal.SIGTERM)
                try:
                    kavro.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    kavro.kill()
                    kavro.wait()
            for pid in veilleurs(installation.racine):
                os.kill(pid, signal.SIGKILL)
            print("\n".join(f"stderr (first run): {ligne}" for ligne in premiers))
            print("\n".join(f"stderr: {ligne}" for ligne in erreurs.lignes))
    v.terminer()


if __name__ == "__main__":
    main()
