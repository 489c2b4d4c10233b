"""What the X server shows, read as a user would see it: a rectangle of the root window read
again and again (Xlib's XGetImage through ctypes), each read reduced to a grid of pixels, and
the timeline of those reads classified: the desktop, a uniform window (blank or a flat
colour), content, and the moment from which the picture stays as it ends.

    with Releve(":91", (x, y, largeur, hauteur)) as releve:   # starts reading in a thread
        ...launch...
    print(releve.chronologie(debut))
"""
import collections
import os
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from kavro_e2e import EcranX11  # noqa: E402


class LecteurX:
    """Reads a rectangle of the root window of `affichage` as a grid of 0xRRGGBB values, one
    pixel every `pas` in both directions."""

    def __init__(self, affichage, rectangle, pas=6):
        self.ecran = EcranX11(affichage).__enter__()
        self.rectangle = rectangle
        self.pas = pas

    def lire(self):
        try:
            image = self.ecran.lire(*self.rectangle)
        except AssertionError:
            return None
        mots = memoryview(image.octets).cast("I")
        grille = []
        for ligne in range(0, image.hauteur, self.pas):
            debut = ligne * image.largeur
            grille.extend(mots[debut:debut + image.largeur:self.pas])
        return [p & 0xFFFFFF for p in grille]

    def fermer(self):
        if self.ecran:
            self.ecran.__exit__(None, None, None)
            self.ecran = None


def _part_egale(a, b):
    return sum(1 for p, q in zip(a, b) if p == q) / max(1, len(a))


def _classer(grille, bureau):
    """("desktop" | "uniform" | "content", dominant colour)."""
    couleurs = collections.Counter(grille)
    couleur, nombre = couleurs.most_common(1)[0]
    if _part_egale(grille, bureau) > 0.95:
        return "desktop", couleur
    if nombre / len(grille) >= 0.98 or len(couleurs) < 8:
        return "uniform", couleur
    return "content", couleur


class Releve:
    """Reads the screen in a thread of its own from __enter__ until arreter() or `duree`
    seconds; the desktop is the first read."""

    def __init__(self, affichage, rectangle, duree=60.0):
        self.lecteur = LecteurX(affichage, rectangle)
        self.duree = duree
        self.lectures = []
        self._fin = threading.Event()

    def __enter__(self):
        self.bureau = self.lecteur.lire()
        self._fil = threading.Thread(target=self._lire, daemon=True)
        self._fil.start()
        return self

    def _lire(self):
        limite = time.monotonic() + self.duree
        while not self._fin.is_set() and time.monotonic() < limite:
            grille = self.lecteur.lire()
            if grille is not None:
                self.lectures.append((time.time(), grille))

    def arreter(self, apres=0.0):
        """Stops reading `apres` seconds from now."""
        time.sleep(apres)
        self._fin.set()
        self._fil.join()

    def __exit__(self, *exc):
        self._fin.set()
        self._fil.join()
        self.lecteur.fermer()

    def chronologie(self, debut):
        """From the process start `debut` (epoch s), in seconds: "fenetre" the first read that is
        not the desktop, "uniformes" each run of uniform reads after it as (from, colour), "contenu"
        the first read with content, "complet" the first read from which every read is at least
        90 % equal to the last one; "lectures" the number of reads and "intervalle" their median
        spacing."""
        sortie = {"fenetre": None, "uniformes": [], "contenu": None, "complet": None,
                  "lectures": len(self.lectures), "intervalle": None}
        if not self.lectures:
            return sortie
        ecarts = sorted(b[0] - a[0] for a, b in zip(self.lectures, self.lectures[1:]))
        if ecarts:
            sortie["intervalle"] = ecarts[len(ecarts) // 2]
        precedent = None
        for quand, grille in self.lectures:
            genre, couleur = _classer(grille, self.bureau)
            if genre != "desktop" and sortie["fenetre"] is None:
                sortie["fenetre"] = quand - debut
            if genre == "uniform" and sortie["fenetre"] is not None and precedent != ("uniform", couleur):
                sortie["uniformes"].append((quand - debut, f"#{couleur:06x}"))
            if genre == "content" and sortie["contenu"] is None:
                sortie["contenu"] = quand - debut
            precedent = (genre, couleur)
        derniere = self.lectures[-1][1]
        for quand, grille in reversed(self.lectures):
            if _part_egale(grille, derniere) < 0.9:
                break
            sortie["complet"] = quand - debut
        return sortie
