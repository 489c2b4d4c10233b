"""The way back: the real program installs a signed mandatory release whose
bin/kavro answers --version but exits 1 when started. The previous version,
which watches the new one through its trial, points "current" back at itself
and starts again: the old program runs, "majEssais" holds the refused version
(the automatic task leaves it alone), and the refused version is gone.

With --bloquee the release answers --version, then hangs without ever
confirming (and ignores SIGTERM): the watcher ends it once the trial's deadline
has passed and the way back runs as for a crash. The deadline (120 s) is
shortened for the test through KAVRO_DELAI_ESSAI_MS, a setting that only the
watcher (`kavro --veiller-bascule`, which inherits the environment) reads.

Usage: retour_maj.py --kavro <program built with the test key> --cle <its private key> --publier scripts/publier_maj.sh
                     [--bloquee]
"""
import json
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import Bureau, DossierDonnees, Verifications, attendre  # noqa: E402
from maj_e2e import InstallationEssai, Sortie, executable_de, veilleurs, version_de  # noqa: E402


def argument(nom):
    return os.path.abspath(sys.argv[sys.argv.index(nom) + 1])


def main():
    programme, cle, publier = argument("--kavro"), argument("--cle"), argument("--publier")
    ancienne = version_de(programme)
    parties = ancienne.split(".")
    cassee = f"{parties[0]}.{int(parties[1]) + 1}.0"
    bloquee = "--bloquee" in sys.argv
    debut = f'#!/bin/sh\nif [ "$1" = --version ]; then echo {cassee}; exit 0; fi\n'
    script = debut + ("trap '' TERM\nexec sleep 600\n" if bloquee else "exit 1\n")
    delai_essai = 8.0
    v = Verifications()

    with Bureau() as bureau, DossierDonnees() as donnees, \
            InstallationEssai(programme, cle, publier, script=script, version=cassee) as installation:
        with open(os.path.join(donnees.chemin, "reglages.json"), "w") as f:
            json.dump({"deviceId": "e2e", "serverUrl": installation.serveur.base}, f)
        env = dict(donnees.env, DISPLAY=bureau.affichage, XDG_DATA_HOME=os.path.join(donnees.chemin, "xdg"), LANGUAGE="en")
        if bloquee:
            env["KAVRO_DELAI_ESSAI_MS"] = str(int(delai_essai * 1000))
        kavro = subprocess.Popen([installation.programme_courant()], env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        erreurs = Sortie(kavro.stderr)
        revenu = None
        try:
            def la_release_ne_demarre_pas():
                assert kavro.wait(timeout=120) == 1, "the broken release ends with status 1"
                assert any(chemin.startswith("/Kavro-Linux-x86_64.tar.gz") for chemin in installation.serveur.chemins())

            def la_release_se_bloque():
                attendre(lambda: os.path.basename(executable_de(kavro.pid)) == "sleep", delai=120, pas=0.05,
                         quoi=f"the same process running {cassee}, hung")
                bloquee_depuis = time.monotonic()
                assert installation.cible_courante() == f"versions/{cassee}", installation.cible_courante()
                with open(os.path.join(installation.racine, "bascule.json")) as f:
                    assert json.load(f)["etat"] == "essai"
                assert veilleurs(installation.racine), "the previous version watches it"
                assert kavro.wait(timeout=60) == -signal.SIGKILL, "deaf to SIGTERM, it is killed"
                assert time.monotonic() - bloquee_depuis >= delai_essai - 0.5, "not before the deadline"
            if bloquee:
                v.verifier(f"the program installs {cassee}, which hangs unconfirmed and is ended after the deadline",
                           la_release_se_bloque)
            else:
                v.verifier(f"the program installs {cassee}, which exits 1 at start", la_release_ne_demarre_pas)

            def l_ancienne_reprend():
                nonlocal revenu
                dossier = os.path.join(installation.racine, "versions", ancienne) + "/"
                revenu = attendre(lambda: (p := donnees.pid_en_cours()) and executable_de(p).startswith(dossier) and p,
                                  delai=30, quoi=f"{ancienne} running again")
                assert installation.cible_courante() == f"versions/{ancienne}", installation.cible_courante()
                # The whole line in the language of the system (English here).
                ligne = (f"kavro: automatic update failed: The update could not start; "
                         f"Kavro went back to {ancienne}. ({cassee})")
                attendre(lambda: erreurs.compter(ligne) == 1, delai=30, quoi="the way back said at its start")
            v.verifier(f"current names {ancienne} again and the old program runs", l_ancienne_reprend)

            def refus_note():
                def ecrans():
                    with open(os.path.join(donnees.chemin, "reglages.json")) as f:
                        return json.load(f).get("ecrans", {})
                attendre(lambda: ecrans().get("majEssais") == f"{cassee}|3", quoi="majEssais")
                assert "majArrivee" not in ecrans(), ecrans()
                assert installation.versions() == [ancienne], installation.versions()
                assert not os.path.exists(os.path.join(installation.racine, "bascule.json"))
                assert not veilleurs(installation.racine)
            v.verifier("majEssais holds the refused version, which is removed", refus_note)

            def quitte():
                os.kill(revenu, signal.SIGTERM)
                attendre(lambda: not os.path.exists(f"/proc/{revenu}") or executable_de(revenu) == "",
                         delai=20, quoi="the old program ended")
            v.verifier("the old program ends on SIGTERM", quitte)
        finally:
            if kavro.poll() is None:
                kavro.kill()
            kavro.wait()
            if revenu and os.path.exists(f"/proc/{revenu}"):
                os.kill(revenu, signal.SIGKILL)
            for pid in veilleurs(installation.racine):
                os.kill(pid, signal.SIGKILL)
            print("\n".join(f"stderr: {ligne}" for ligne in erreurs.lignes))
    v.terminer()


if __name__ == "__main__":
    main()
