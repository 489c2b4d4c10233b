"""The web process Kavro starts loads the extension from the kavro-web folder beside the
program, and WebKit's allocator scavenger runs there every five seconds as in Kavro's own process
(read in each process's memory at WebKit's exported variable). A program copied without the
folder starts as before: its web process keeps WebKit's default, and standard error stays empty.
In both, the web process inherits the spaced-out timers of JavaScript's garbage collector, unless the
user set one of them: theirs is kept."""
import functools
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "bench", "processus"))
from kavro_e2e import Bureau, DossierDonnees, Verifications, arreter, attendre, binaire, fenetres_du_processus  # noqa: E402,E501
from lecture_proc import descendants, nom  # noqa: E402

PERIODE = "pas_scavenger_period_in_milliseconds"
PERIODE_WEBKIT, PERIODE_KAVRO = 100.0, 5000.0
COLLECTES_KAVRO = {"JSC_percentCPUPerMBForEdenTimer": "0.00025", "JSC_percentCPUPerMBForFullTimer": "0.00003125"}
COLLECTES_DE_L_UTILISATEUR = {"JSC_percentCPUPerMBForEdenTimer": "0.001"}


def mappages(pid):
    try:
        with open(f"/proc/{pid}/maps") as f:
            return [ligne.split() for ligne in f]
    except OSError:
        return []


@functools.lru_cache
def adresse_dans(bibliotheque, symbole):
    sortie = subprocess.run(["nm", "-D", "--defined-only", bibliotheque], capture_output=True, text=True,
                            check=True).stdout
    return next(int(m.split()[0], 16) for m in sortie.splitlines() if m.endswith(" " + symbole))


def periode_recycleur(pid):
    """The scavenger's period in process `pid`; None until WebKit's JavaScript library is mapped."""
    debut = next((m for m in mappages(pid) if len(m) == 6 and "libjavascriptcoregtk" in m[5] and int(m[2], 16) == 0),
                 None)
    if not debut:
        return None
    adresse = int(debut[0].split("-")[0], 16) + adresse_dans(debut[5], PERIODE)
    try:
        with open(f"/proc/{pid}/mem", "rb") as memoire:
            memoire.seek(adresse)
            return struct.unpack("d", memoire.read(8))[0]
    except OSError:
        return None


def environnement(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            return dict(v.decode(errors="replace").split("=", 1) for v in f.read().split(b"\0") if b"=" in v)
    except OSError:
        return {}


def attendre_egal(lire, voulu, quoi):
    """Waits until lire() gives `voulu`; fails with what it gave last."""
    lu = []
    try:
        attendre(lambda: lu.append(lire()) or lu[-1] == voulu, quoi=quoi)
    except AssertionError:
        raise AssertionError(f"{quoi}: {lu[-1]}, not {voulu}") from None


def processus_web(pid):
    return [p for p in descendants(pid) if nom(p).startswith("WebKitWebProces")]


def lancer_et_verifier(v, bureau, programme, avec_extension, erreurs):
    extension = os.path.join(os.path.dirname(os.path.realpath(programme)), "kavro-web", "kavro-web.so")
    quoi = "the program" if avec_extension else "a program copied alone"
    with DossierDonnees() as donnees, open(erreurs, "w") as sortie:
        donnees.env.update(DISPLAY=bureau.affichage)
        # The copy runs with one timer of the user's own.
        donnees.env.update({} if avec_extension else COLLECTES_DE_L_UTILISATEUR)
        kavro = subprocess.Popen([programme, "--au-demarrage"], env=donnees.env, stdout=subprocess.DEVNULL,
                                 stderr=sortie)
        try:
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")
            # The bar's page runs in the web process once the bar leaves its first size for the one
            # the page asks (the main window stays hidden).
            attendre(lambda: [f for f in fenetres_du_processus(bureau.env, pid, "^Kavro$") if f[3:] != (240, 48)],
                     delai=30, quoi="the bar's page")
            web = attendre(lambda: processus_web(pid), quoi="the web process")

            def extension_chargee():
                attendre_egal(lambda: {p: {m[-1] for m in mappages(p) if m[-1].endswith("/kavro-web.so")} for p in web},
                              {p: {extension} if avec_extension else set() for p in web}, "the extensions mapped")
            v.verifier(f"{quoi}: the web process {'loads the' if avec_extension else 'has no'} extension",
                       extension_chargee)

            def periodes():
                attendue = PERIODE_KAVRO if avec_extension else PERIODE_WEBKIT
                attendre_egal(lambda: {p: periode_recycleur(p) for p in [pid, *web]},
                              {pid: PERIODE_KAVRO, **{p: attendue for p in web}}, "the periods")
            v.verifier(f"{quoi}: the scavenger's period in kavro's process and in its web process", periodes)

            def collectes():
                attendues = COLLECTES_KAVRO if avec_extension else {**COLLECTES_KAVRO, **COLLECTES_DE_L_UTILISATEUR}
                lues = {p: {k: environnement(p).get(k) for k in COLLECTES_KAVRO} for p in web}
                assert lues == {p: attendues for p in web}, lues
            v.verifier(f"{quoi}: the collector's timers in the web process's environment", collectes)
        finally:
            arreter(kavro)

    def rien_sur_erreurs():
        assert kavro.returncode == 0, kavro.returncode
        with open(erreurs) as f:
            texte = f.read()
        assert texte == "", texte
    v.verifier(f"{quoi}: nothing on standard error", rien_sur_erreurs)


def main():
    v = Verifications()
    with Bureau() as bureau, tempfile.TemporaryDirectory(prefix="kavro-seul-") as seul:
        copie = os.path.join(seul, "kavro")
        shutil.copy2(binaire(), copie)
        lancer_et_verifier(v, bureau, binaire(), True, os.path.join(seul, "stderr.txt"))
        lancer_et_verifier(v, bureau, copie, False, os.path.join(seul, "stderr-seul.txt"))
    v.terminer()


if __name__ == "__main__":
    main()
