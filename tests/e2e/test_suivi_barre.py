"""The bar follower on the real program under openbox, with no session:
- the X server routes the clicks: a click on the pill reaches the page (it
  opens the main window), a click on the bar window outside the pill reaches
  the window below;
- a full-screen xterm slides the bar up out of view, and its end brings it back."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import Bureau, DossierDonnees, Verifications, arreter, attendre, geometries_kavro, lancer  # noqa: E402,E501


def geometrie(env, fenetre):
    sortie = subprocess.run(["xdotool", "getwindowgeometry", "--shell", fenetre], env=env, capture_output=True,
                            text=True).stdout
    v = dict(ligne.split("=", 1) for ligne in sortie.split() if "=" in ligne)
    return int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])


def cliquer(env, x, y):
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], env=env, check=True)


def main():
    v = Verifications()
    with Bureau() as bureau, DossierDonnees() as donnees:
        env = bureau.env
        donnees.env.update(DISPLAY=bureau.affichage)
        # A window under the bar that logs the clicks it gets.
        journal = os.path.join(donnees.chemin, "dessous.log")
        with open(journal, "w") as sortie:
            dessous = subprocess.Popen(["xev", "-geometry", "1600x400+0+0", "-name", "kavro-dessous", "-event",
                                        "button"], env=env, stdout=sortie, stderr=subprocess.DEVNULL)
        kavro = lancer(donnees, "--au-demarrage")  # the main window stays hidden
        xterm = None
        try:
            fenetre_dessous = attendre(lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "kavro-dessous"], env=env, capture_output=True,
                text=True).stdout.split(), quoi="the window below")[0]
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")

            def barre():
                # The small window at the top edge (the main window or the pill's
                # tooltip may show too).
                petites = [g for g in geometries_kavro(env, pid) if g[2] < 600 and g[3] < 200 and g[1] <= 0]
                return petites[0] if len(petites) == 1 else None

            # The page sends its zones, then the size it wants: once the window has
            # left its first size (240 × 48) and holds still, the zones are in.
            vues = []

            def barre_en_place():
                vues.append(barre())
                g = vues[-1]
                return g if g and g[1] == 0 and g[2:] != (240, 48) and vues[-6:] == [g] * 6 else None
            x, y, largeur, hauteur = attendre(barre_en_place, delai=20, quoi="the bar at the top edge at its page's size")

            def clic_dehors():
                # 5 px from the bar window's left edge: beside the pill, over the window below.
                dx, dy, dl, dh = geometrie(env, fenetre_dessous)
                px, py = x + 5, y + hauteur - 6
                assert dx <= px < dx + dl and dy <= py < dy + dh, ((px, py), (dx, dy, dl, dh))
                cliquer(env, px, py)
                attendre(lambda: "ButtonPress" in open(journal).read(), delai=5,
                         quoi="the click reaching the window below")
            v.verifier("a click beside the pill reaches the window below", clic_dehors)

            def clic_dedans():
                avant = open(journal).read().count("ButtonPress")
                cliquer(env, x + largeur // 2, y + 12)
                attendre(lambda: any(g[2] >= 600 for g in geometries_kavro(env, pid)), delai=10,
                         quoi="the main window opened by the pill")
                assert open(journal).read().count("ButtonPress") == avant, "the window below got the click too"
            v.verifier("a click on the pill reaches the page", clic_dedans)

            def attendre_barre_a(ordonnee, quoi):
                # One read a try: the windows may change between two reads while the bar slides.
                vue = None

                def arrivee():
                    nonlocal vue
                    vue = barre()
                    return vue is not None and vue[1] == ordonnee
                try:
                    attendre(arrivee, delai=10, quoi=quoi)
                except AssertionError:
                    raise AssertionError(f"timed out waiting for {quoi}, saw {vue}") from None

            def plein_ecran():
                nonlocal xterm
                xterm = subprocess.Popen(["xterm", "-fullscreen"], env=env)
                attendre_barre_a(-hauteur, "the bar slid up by its height")
                xterm.terminate()
                xterm.wait(timeout=10)
                attendre_barre_a(0, "the bar back")
            v.verifier("a full-screen xterm slides the bar away and its end brings it back", plein_ecran)
        finally:
            arreter(xterm, kavro, dessous)
    v.terminer()


if __name__ == "__main__":
    main()
