"""A data folder Kavro cannot write (a read-only file system): the program says so in
the user's language, on standard error and in a window of its own on the desktop,
and ends with 1 once that window is closed, never by an abort.

The folder is made read-only by a read-only bind mount of it in a mount namespace of
the program's own (`unshare`), which needs no privilege and holds for root too,
whom file modes do not stop."""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import Bureau, Verifications, attendre, binaire, fenetres_du_processus  # noqa: E402

LECTURE_SEULE = 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"'

ANGLAIS = ("kavro: Kavro cannot start. Kavro cannot write in its data folder {}: "
           "the file system is read-only.")
FRANCAIS = ("kavro: Kavro ne peut pas démarrer. Kavro ne peut pas écrire dans son dossier de données {} : "
            "le système de fichiers est en lecture seule.")

# (name, settings written in the folder or None, system language, expected line)
CAS = [
    ("English system", {}, "en", ANGLAIS),
    ("French chosen in the settings, English system", {"ecrans": {"langue": "fr"}}, "en", FRANCAIS),
    ("no settings, French system", None, "fr", FRANCAIS),
]


def en_lecture_seule(dossier, commande):
    return ["unshare", "--map-root-user", "--mount", "sh", "-c", LECTURE_SEULE, "sh", dossier, *commande]


def le_dossier_est_en_lecture_seule(env, dossier):
    essai = subprocess.run(en_lecture_seule(dossier, ["touch", os.path.join(dossier, "essai")]), env=env,
                           capture_output=True, text=True)
    return essai.returncode != 0 and "Read-only file system" in essai.stderr


def lancer_et_fermer(bureau, dossier, langue):
    """Runs kavro on the read-only folder; closes its window once it shows.
    Returns (exit code, standard error, window titles)."""
    env = dict(bureau.env, KAVRO_DATA_DIRECTORY=dossier, GDK_BACKEND="x11", LANGUAGE=langue, LANG="C.UTF-8")
    env.pop("LC_ALL", None)
    env.pop("LC_MESSAGES", None)
    with tempfile.TemporaryFile("w+") as erreurs:
        kavro = subprocess.Popen(en_lecture_seule(dossier, [binaire()]), env=env, stdout=subprocess.DEVNULL,
                                 stderr=erreurs)
        try:
            fenetres = attendre(lambda: fenetres_du_processus(env, kavro.pid, "^Kavro$") or kavro.poll() is not None,
                                delai=30, quoi="the window of the error")
            titres = []
            if fenetres is not True:
                fenetre = fenetres[0][0]
                titres = [subprocess.run(["xdotool", "getwindowname", f[0]], env=env, capture_output=True,
                                         text=True).stdout.strip() for f in fenetres]
                subprocess.run(["xdotool", "windowactivate", "--sync", fenetre], env=env, capture_output=True)
                subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], env=env, capture_output=True)
            code = kavro.wait(timeout=30)
        finally:
            if kavro.poll() is None:
                kavro.kill()
                kavro.wait()
        erreurs.seek(0)
        return code, erreurs.read(), titres


def main():
    v = Verifications()
    with Bureau() as bureau:
        for nom, reglages, langue, attendue in CAS:
            with tempfile.TemporaryDirectory(prefix="kavro-lecture-seule-") as dossier:
                if reglages is not None:
                    with open(os.path.join(dossier, "reglages.json"), "w") as f:
                        json.dump({"serverUrl": "http://127.0.0.1:9", **reglages}, f)
                assert le_dossier_est_en_lecture_seule(bureau.env, dossier), "the folder could not be made read-only"

                def verifier(dossier=dossier, langue=langue, attendue=attendue, reglages=reglages):
                    code, erreurs, titres = lancer_et_fermer(bureau, dossier, langue)
                    assert code == 1, (code, erreurs)
                    assert attendue.format(dossier) in erreurs.splitlines(), erreurs
                    assert "panicked" not in erreurs, erreurs
                    assert titres == ["Kavro"], titres
                    assert os.listdir(dossier) == (["reglages.json"] if reglages is not None else []), os.listdir(dossier)

                v.verifier(nom, verifier)
    v.terminer()


if __name__ == "__main__":
    main()
