"""What the X server shows, read as a user would see it: a rectangle of the root window read
again and again (Xlib's XGetImage through ctypes), each read reduced to a grid of pixels, and
the timeline of those reads classified: the desktop, a uniform window (blank or a flat
colour), content, and the moment from which the picture stays as it ends.

    with Releve(":91", (x, y, largeur, hauteur)) as releve:   # starts reading in a thread
        ...launch...
    print(releve.chronologie(debut))
"""
import collections
import ctypes
import ctypes.util
import threading
import time


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


_ZPIXMAP = 2
_TOUS_LES_PLANS = 0xFFFFFFFF


class LecteurX:
    """Reads a rectangle of the root window of `affichage` as a grid of 0xRRGGBB values, one
    pixel every `pas` in both directions."""

    def __init__(self, affichage, rectangle, pas=6):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.affichage = self.x11.XOpenDisplay(affichage.encode())
        if not self.affichage:
            raise RuntimeError(f"cannot open {affichage}")
        self.racine = self.x11.XDefaultRootWindow(self.affichage)
        self.rectangle = rectangle
        self.pas = pas

    def lire(self):
        x, y, largeur, hauteur = self.rectangle
        image = self.x11.XGetImage(self.affichage, self.racine, x, y, largeur, hauteur, _TOUS_LES_PLANS, _ZPIXMAP)
        if not image:
            return None
        try:
            i = image.contents
            if i.bits_per_pixel != 32:
                raise RuntimeError(f"{i.bits_per_pixel} bits per pixel: only 32 is read")
            octets = ctypes.string_at(i.data, i.bytes_per_line * i.height)
            mots = memoryview(octets).cast("I")
            par_ligne = i.bytes_per_line // 4
            grille = []
            for ligne in range(0, i.height, self.pas):
                debut = ligne * par_ligne
                grille.extend(mots[debut:debut + i.width:self.pas])
            return [p & 0xFFFFFF for p in grille]
        finally:
            self.x11.XDestroyImage(image)

    def fermer(self):
        if self.affichage:
            self.x11.XCloseDisplay(self.affichage)
            self.affichage = None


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
