"""The tray menu on a desktop without a compositing manager (Xvfb and openbox), opened
by the tray item's right click: its window is opaque in the menu's own colour and only
its rounded box is drawn, so from the window's mapping until the page has drawn, and
after, no pixel around the menu, in its margin or at its corners is black, in the light
look and in the dark one, and at a larger text scale. With xcompmgr the window stays clear around its box, where
the page's shadow falls on the desktop. Screenshots are kept next to the test's build output."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (Bureau, BusPrive, DossierDonnees, EcranX11, Verifications, arreter, attendre,  # noqa: E402
                       capture, clic_droit_plateau, fenetres_du_processus, formes_x11, lancer)

FOND = (0x3A, 0x6E, 0xA5)  # the root window's colour around the menu
CLIC = (1540, 860)  # where the tray was right-clicked: the menu's bottom-right corner
# The menu fits in it, away from the bar at the top; its size is rounded up, its place to the
# nearest pixel: it may end a pixel past the click.
ZONE = (CLIC[0] - 640, CLIC[1] - 780, 644, 784)
MARGE = 8  # the page's clear margin around its box, drawn only by a compositor
MENU_CLAIR, MENU_SOMBRE = (252, 250, 247), (26, 22, 19)  # the menu's surface, opaque


def proche(p, q, ecart):
    return all(abs(a - b) <= ecart for a, b in zip(p, q))


def suivre_l_ouverture(ecran, png):
    """Reads ZONE from the right click on, every few milliseconds, until the menu's window
    is mapped and its page drawn (text on it, and nothing moving for a few reads); fails at
    the first read with a black pixel. Returns the reads from the mapping and the last one."""
    fin = time.monotonic() + 20
    vide = bytes(FOND[::-1] + (0,)) * (ZONE[2] * ZONE[3])
    montree, lues, derniere, immobile = None, 0, None, 0
    while time.monotonic() < fin:
        image = ecran.lire(*ZONE)
        if montree is None and image.octets != vide:
            montree = time.monotonic()
        if montree is None:
            continue
        lues += 1
        noirs = image.noirs()
        if noirs:
            image.png(png)
            raise AssertionError(f"{len(noirs)} black pixels {1000 * (time.monotonic() - montree):.0f} ms after "
                                 f"the mapping (read {lues}), first at {noirs[:5]} of {ZONE}")
        immobile = immobile + 1 if image.octets == derniere else 0
        derniere = image.octets
        if immobile >= 5 and image.couleurs() > 12:
            print(f"drawn and still {1000 * (time.monotonic() - montree):.0f} ms after the mapping")
            return lues, image
    raise AssertionError("the menu was not mapped and drawn within 20 s" if montree else "the menu never showed")


def menu_ouvert(env, pid):
    """(window id, x, y, width, height) of the menu: the program's window inside ZONE."""
    dedans = [f for f in fenetres_du_processus(env, pid, "^Kavro$")
              if f[1] >= ZONE[0] and f[2] >= ZONE[1] and f[1] + f[3] <= ZONE[0] + ZONE[2]
              and f[2] + f[4] <= ZONE[1] + ZONE[3]]
    return dedans[0] if len(dedans) == 1 else None


def ouvrir(bureau, theme, nom, verification, echelle_texte=None):
    """Starts the program in that GTK theme, right-clicks its tray item, follows the menu
    from its mapping until it is drawn, then runs `verification`(reads, image of ZONE,
    menu window, its shapes, the bare desktop's colour) until it passes (a compositor
    repaints when it likes), at most 10 s. A screenshot of the menu is kept. With
    `echelle_texte`, the desktop's text scale is that (GNOME's text-scaling-factor)."""
    with BusPrive() as bus, DossierDonnees() as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, GTK_THEME=theme, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        if echelle_texte:
            reglages = os.path.join(donnees.chemin, "config", "glib-2.0", "settings")
            os.makedirs(reglages)
            with open(os.path.join(reglages, "keyfile"), "w") as f:
                f.write(f"[org/gnome/desktop/interface]\ntext-scaling-factor={echelle_texte}\n")
            donnees.env.update(GSETTINGS_BACKEND="keyfile", XDG_CONFIG_HOME=os.path.join(donnees.chemin, "config"))
        kavro = lancer(donnees, "--au-demarrage")  # the main window stays hidden
        try:
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")
            with EcranX11(bureau.affichage) as ecran:
                nu = ecran.lire(*ZONE)
                assert nu.couleurs() == 1, "the zone is not bare before the menu"
                attendre(lambda: clic_droit_plateau(bus, pid, *CLIC), delai=20, quoi="the tray item")
                lues, image = suivre_l_ouverture(ecran, os.path.join(os.getcwd(), f"menu-{nom}-noir.png"))
                print(f"{nom}: {lues} reads from the mapping to the drawn menu, none with a black pixel")
                fenetre = attendre(lambda: menu_ouvert(bureau.env, pid), quoi="the menu window")
                _, x, y, largeur, hauteur = fenetre
                capture(bureau.env, x - 12, y - 12, largeur + 24, hauteur + 24,
                        os.path.join(os.getcwd(), f"menu-{nom}.png"))
                fin = time.monotonic() + 10
                while True:
                    try:
                        return verification(image, fenetre, formes_x11(bureau.affichage, fenetre[0]), nu.pixel(0, 0))
                    except AssertionError:
                        if time.monotonic() > fin:
                            image.png(os.path.join(os.getcwd(), f"menu-{nom}-refuse.png"))
                            raise
                    time.sleep(0.1)
                    image = ecran.lire(*ZONE)
        finally:
            arreter(kavro)


def sans_compositeur(surface, k=1.0):
    """Without a compositor: the bottom-right corner at the click, only the rounded box
    drawn (margin and corners show the desktop), the box opaque in the menu's colour;
    at text scale `k` the page's margin is k times as wide."""
    marge = round(MARGE * k)

    def verification(image, fenetre, formes, nu):
        _, x, y, largeur, hauteur = fenetre
        assert nu == FOND, nu
        assert abs(x + largeur - CLIC[0]) <= 1 and abs(y + hauteur - CLIC[1]) <= 1, ((x, y, largeur, hauteur), CLIC)
        assert formes["contour"], f"the menu window is not shaped: {formes}"
        i0, j0 = x - ZONE[0], y - ZONE[1]
        bord = [(i, j) for j in range(hauteur) for i in range(largeur)
                if min(i, j, largeur - 1 - i, hauteur - 1 - j) < marge]
        pas_fond = [(i, j, image.pixel(i0 + i, j0 + j)) for i, j in bord if image.pixel(i0 + i, j0 + j) != FOND]
        assert not pas_fond, f"{len(pas_fond)} margin pixels are not the desktop, first {pas_fond[:5]}"
        for i, j in ((marge, marge), (largeur - 1 - marge, marge), (marge, hauteur - 1 - marge),
                     (largeur - 1 - marge, hauteur - 1 - marge)):
            assert image.pixel(i0 + i, j0 + j) == FOND, f"the box's corner {i},{j} is drawn: {image.pixel(i0 + i, j0 + j)}"
        dedans = image.pixel(i0 + marge + 3, j0 + hauteur // 2)
        assert proche(dedans, surface, 6), f"the box is {dedans}, not the menu's surface {surface}"
        # The page fills its box: text on its last rows, above the bottom margin.
        bas = {image.pixel(i0 + i, j0 + j) for j in range(hauteur - marge - 40, hauteur - marge - 4)
               for i in range(marge + 4, largeur - marge - 4)}
        assert len(bas) > 6, f"nothing drawn at the bottom of the box: {bas}"
    return verification


def avec_compositeur(image, fenetre, formes, nu):
    """With one: unshaped, its margin clear (the desktop at its corners, the page's
    shadow under the box), the box the menu's surface."""
    _, x, y, largeur, hauteur = fenetre
    assert formes["contour"] is None, f"shaped under a compositor: {formes['contour']}"
    i0, j0 = x - ZONE[0], y - ZONE[1]
    for i, j in ((0, 0), (largeur - 1, 0), (0, hauteur - 1), (largeur - 1, hauteur - 1)):
        coin = image.pixel(i0 + i, j0 + j)
        assert proche(coin, nu, 24), f"the window's corner {i},{j} is {coin}, not the desktop {nu} under a clear margin"
    dedans = image.pixel(i0 + MARGE + 3, j0 + hauteur // 2)
    # The page's surface, translucent over the desktop (by a tenth).
    assert proche(dedans, MENU_CLAIR, 16), f"the box is {dedans}, not the menu's surface {MENU_CLAIR}"
    ombre = image.pixel(i0 + largeur // 2, j0 + hauteur - MARGE // 2)
    assert max(ombre) < min(nu), f"under the box {ombre}: not the page's shadow over the desktop {nu}"


def main():
    v = Verifications()
    with Bureau() as bureau:
        subprocess.run(["xsetroot", "-solid", "#%02x%02x%02x" % FOND], env=bureau.env, check=True)
        v.verifier("light: from its mapping on, no black around or at the corners of the menu, its box opaque",
                   lambda: ouvrir(bureau, "Adwaita", "clair", sans_compositeur(MENU_CLAIR)))
        v.verifier("dark: from its mapping on, no black around or at the corners of the menu, its box opaque",
                   lambda: ouvrir(bureau, "Adwaita:dark", "sombre", sans_compositeur(MENU_SOMBRE)))
        v.verifier("text at 125 %: the page drawn larger fills its window, still only its box drawn",
                   lambda: ouvrir(bureau, "Adwaita", "clair-125", sans_compositeur(MENU_CLAIR, 1.25), 1.25))

        def sous_xcompmgr():
            compositeur = subprocess.Popen(["xcompmgr"], env=bureau.env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
            try:
                with EcranX11(bureau.affichage) as ecran:
                    attendre(ecran.compositeur, quoi="xcompmgr owning the screen")
                ouvrir(bureau, "Adwaita", "clair-compositeur", avec_compositeur)
            finally:
                arreter(compositeur)
        v.verifier("with xcompmgr the menu stays clear around its box, its shadow on the desktop", sous_xcompmgr)
    v.terminer()

if __name__ == "__main__":
    main()
