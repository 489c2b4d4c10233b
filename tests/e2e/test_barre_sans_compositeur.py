"""The bar on a desktop without a compositing manager (Xvfb and openbox): until its
page gives its zones one pixel is drawn (the whole window would show black), then the X
server draws only the page's zones (a bounding shape equal to the zones the page
sent, which are also its input shape), so a screenshot shows no black pixel
around the pill; the X server has its pixel shape before it maps the window (mapped
unshaped, it would flash black for an instant); xcompmgr coming removes the bounding shape (the compositor
draws the clear parts), its leaving puts it back. Screenshots are kept next to
the test's build output."""
import os
import re
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (Bureau, DossierDonnees, Verifications, arreter, attendre, binaire, capture,  # noqa: E402
                       fenetres_du_processus, formes_x11, lancer)

FOND = (0x3A, 0x6E, 0xA5)  # the root window's colour under the bar


def barre(env, pid):
    """(window id, x, y, width, height) of the small window at the top edge."""
    petites = [f for f in fenetres_du_processus(env, pid, "^Kavro$") if f[3] < 600 and f[4] < 200 and f[2] <= 0]
    return petites[0] if len(petites) == 1 else None


def pixels(env, x, y, largeur, hauteur, png):
    """The screen's pixels in that rectangle, rows of (r, g, b); a PNG of it is kept."""
    capture(env, x, y, largeur, hauteur, png)
    brut = subprocess.run(["ffmpeg", "-loglevel", "error", "-i", png, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                          env=env, check=True, capture_output=True).stdout
    assert len(brut) == largeur * hauteur * 3, len(brut)
    return [[tuple(brut[(j * largeur + i) * 3:(j * largeur + i) * 3 + 3]) for i in range(largeur)]
            for j in range(hauteur)]


def dedans(rectangles, i, j):
    return any(x <= i < x + l and y <= j < y + h for x, y, l, h in rectangles)


def noir(p):
    return max(p) < 24


def pilule_dessinee(image, zones):
    """Inside the zones: mostly the pill's black, and its light text."""
    dans = [image[j][i] for x, y, l, h in zones for j in range(y, y + h) for i in range(x, x + l)]
    return sum(map(noir, dans)) > len(dans) // 2 and any(min(p) > 120 for p in dans)


def reserver_affichage():
    """A display number for xtrace, which cannot pick one itself and takes over the socket of any
    number it is given: reserved with the lock file X servers honour (Xvfb -displayfd picks
    around it). Returns the number; the caller removes the lock and xtrace's socket."""
    for n in range(300, 400):
        if os.path.exists(f"/tmp/.X11-unix/X{n}"):
            continue
        try:
            verrou = os.open(f"/tmp/.X{n}-lock", os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            continue
        os.write(verrou, b"%10d\n" % os.getpid())
        os.close(verrou)
        return n
    raise AssertionError("no free display number for xtrace")


def contour_puis_affichage(lignes):
    """From xtrace's lines: (line of the first bounding shape with rectangles, line of the first
    map) of the window that got that shape, once both are there."""
    for i, ligne in enumerate(lignes):
        contour = re.search(r"destination kind=Bounding.*destination window=(0x[0-9a-f]+).*rectangles=\{", ligne)
        if contour:
            carte = next((j for j, l in enumerate(lignes) if f"MapWindow window={contour[1]}" in l), None)
            return (i, carte) if carte is not None else None
    return None


def forme_avant_affichage(bureau):
    """The X requests of a start of Kavro, through xtrace: the bar's bounding shape comes
    before its MapWindow."""
    with DossierDonnees() as donnees, tempfile.TemporaryDirectory() as dossier:
        journal = os.path.join(dossier, "requetes-x.txt")
        numero = reserver_affichage()
        trace = None
        try:
            trace = subprocess.Popen(["xtrace", "-n", "-d", bureau.affichage, "-D", f":{numero}", "-o", journal,
                                      "--", binaire(), "--au-demarrage"], env=donnees.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

            def lignes():
                if not os.path.exists(journal):
                    return []
                with open(journal, errors="replace") as f:
                    return f.read().splitlines()
            contour, carte = attendre(lambda: contour_puis_affichage(lignes()), delai=60,
                                      quoi="the bar shaped and mapped")
            assert contour < carte, f"the bar mapped (line {carte}) before its shape (line {contour}): " \
                                    f"{lignes()[carte]} / {lignes()[contour]}"
        finally:
            pid = donnees.pid_en_cours()
            if pid and trace and trace.poll() is None:
                os.kill(pid, signal.SIGTERM)
            arreter(trace, delai=30)
            for reste in (f"/tmp/.X11-unix/X{numero}", f"/tmp/.X{numero}-lock"):
                if os.path.exists(reste):
                    os.remove(reste)


def main():
    v = Verifications()
    with Bureau() as bureau, DossierDonnees() as donnees:
        env = bureau.env
        donnees.env.update(DISPLAY=bureau.affichage)
        subprocess.run(["xsetroot", "-solid", "#%02x%02x%02x" % FOND], env=env, check=True)
        kavro = lancer(donnees, "--au-demarrage")  # the main window stays hidden
        compositeur = None
        try:
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")
            # The page sends its zones, then the size it wants: once the window
            # has left its first size and holds still (a second or more of reads
            # alike), its shapes are in place. Read often, so that the shapes
            # before the zones are seen too.
            vues = []

            def en_place():
                b = barre(env, pid)
                vues.append((b, b and formes_x11(bureau.affichage, b[0])))
                ok = b and b[2] == 0 and b[3:] != (240, 48) and vues[-30:] == [vues[-1]] * 30
                return vues[-1] if ok else None
            (fenetre, x, y, largeur, hauteur), formes = attendre(en_place, delai=20, quoi="the bar in place",
                                                                  pas=0.02)
            zones = formes["entree"]

            def rien_de_noir_avant_ses_zones():
                contours = [f["contour"] for b, f in vues if b]
                assert None not in contours, f"the whole window drawn (black here) at some point: {contours}"
            v.verifier("before its page gives its zones, one pixel of the bar is drawn, never the whole window",
                       rien_de_noir_avant_ses_zones)

            def seule_la_pilule_est_dessinee():
                assert zones and zones != [(0, 0, largeur, hauteur)], f"the page's zones as input shape: {zones}"
                assert formes["contour"] == zones, formes
                image = pixels(env, x, y, largeur, hauteur, os.path.join(os.getcwd(), "barre-sans-compositeur.png"))
                noirs_dehors = [(i, j) for j in range(hauteur) for i in range(largeur)
                                if not dedans(zones, i, j) and noir(image[j][i])]
                assert not noirs_dehors, f"{len(noirs_dehors)} black pixels outside {zones}, first {noirs_dehors[:5]}"
                assert pilule_dessinee(image, zones), "the pill is not drawn with its text"
            v.verifier("without a compositor only the page's zones are drawn: no black around the pill",
                       seule_la_pilule_est_dessinee)

            def compositeur_vient_et_part():
                nonlocal compositeur
                compositeur = subprocess.Popen(["xcompmgr"], env=env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL)
                attendre(lambda: formes_x11(bureau.affichage, fenetre)["contour"] is None, delai=10,
                         quoi="the bounding shape gone with xcompmgr")
                image = pixels(env, x, y, largeur, hauteur, os.path.join(os.getcwd(), "barre-avec-compositeur.png"))
                assert pilule_dessinee(image, zones), "the pill is not drawn with its text"
                compositeur.terminate()
                compositeur.wait(timeout=10)
                attendre(lambda: formes_x11(bureau.affichage, fenetre)["contour"] == zones, delai=10,
                         quoi="the bounding shape back once xcompmgr left")
            v.verifier("xcompmgr coming removes the bounding shape, its leaving puts it back",
                       compositeur_vient_et_part)
        finally:
            arreter(compositeur, kavro)
        v.verifier("the X server has the bar's pixel shape before it maps the window",
                   lambda: forme_avant_affichage(bureau))
    v.terminer()


if __name__ == "__main__":
    main()
