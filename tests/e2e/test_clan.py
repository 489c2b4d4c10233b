"""The clan tab, the profile and the share cards in the real window against the fake
server: signed in, the Clan tab draws the board; a click on a row opens the member
drawer; a story card saved with "Enregistrer" is a 1080×1920 PNG in the test's own
XDG pictures folder (accents folded in its name); "Copier l'image", clicked through X,
leaves a PNG on the X clipboard (xclip); the profile's medals keep their colours once
the cards are closed. Screenshots of the board, the drawer, the
chat, the profile and both card formats are kept next to the test's build output."""
import math
import os
import struct
import subprocess
import sys
import time
import zlib
from datetime import date, timedelta

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, a_l_heure, attendre, demarrer_connecte,  # noqa: E402
                       geometries_kavro)
from kavro_e2e import COMPTE, cliquer, texte  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402
from test_principale import capture_fenetre  # noqa: E402

CLAN = "Café Crème L'Été"


def tableau_de(n, maintenant=None):
    """A clan board of n members, the user the tenth, as the server sends it."""
    t = int(maintenant or time.time())
    etats = ["working", "off", "break", "lost", "meeting"]
    return [{"code": "MOI00001" if i == 9 else f"M{i:05d}", "name": "Camille Durand" if i == 9 else f"Membre {i + 1}",
             "isMe": i == 9, "seconds": (n - i) * 600, "periodRealSeconds": (n - i) * 600, "liveState": etats[i % 5],
             "liveSince": t - 300 * (1 + i % 9), "level": 1 + i % 40, "streakWeeks": i % 4} for i in range(n)]


class Images:
    """An XDG pictures folder of the test's own (user-dirs.dirs in its own configuration; the
    caches stay where they are: cold font caches delay the page's first paints by seconds)."""

    def __init__(self, donnees):
        self.config = os.path.join(donnees.chemin, "config")
        self.dossier = os.path.join(donnees.chemin, "Images")
        os.makedirs(self.config)
        os.makedirs(self.dossier)
        with open(os.path.join(self.config, "user-dirs.dirs"), "w") as f:
            f.write(f'XDG_PICTURES_DIR="{self.dossier}"\n')
        donnees.env.update(XDG_CONFIG_HOME=self.config)

    def fichiers(self):
        kavro = os.path.join(self.dossier, "Kavro")
        return sorted(os.listdir(kavro)) if os.path.isdir(kavro) else []


def png_valide(octets):
    """(width, height) of a PNG whose chunks all check (CRC) and whose image data inflates to its rows."""
    assert octets[:8] == b"\x89PNG\r\n\x1a\n", octets[:16]
    i, donnees, taille = 8, b"", None
    while i < len(octets):
        longueur, genre = struct.unpack(">I4s", octets[i:i + 8])
        corps = octets[i + 8:i + 8 + longueur]
        (crc,) = struct.unpack(">I", octets[i + 8 + longueur:i + 12 + longueur])
        assert zlib.crc32(genre + corps) == crc, f"bad CRC in {genre!r}"
        if genre == b"IHDR":
            taille = struct.unpack(">II", corps[:8])
            profondeur, couleur = corps[8], corps[9]
        elif genre == b"IDAT":
            donnees += corps
        elif genre == b"IEND":
            break
        i += 12 + longueur
    octets_par_pixel = {6: 4, 2: 3}[couleur] * profondeur // 8
    assert len(zlib.decompress(donnees)) == taille[1] * (1 + taille[0] * octets_par_pixel), "image data of the wrong size"
    return taille


def boite_a_l_ecran(pilote, bureau, pid, selecteur):
    """(x, y, width, height) of the element on the X screen."""
    boite = pilote.script("""
        const b = document.querySelector(arguments[0]);
        if (!b) return null;
        const r = b.getBoundingClientRect();
        const zoom = Number(getComputedStyle(document.querySelector('[data-test=cadre]')).zoom) || 1;
        // An engine may give the box zoomed or not: the zoom whose centre hits the element is the one.
        const z = [1, zoom, 1 / zoom].find((z) => document.elementFromPoint((r.left + r.width / 2) * z, (r.top + r.height / 2) * z)?.closest(arguments[0]) === b);
        return z ? [r.left * z, r.top * z, r.width * z, r.height * z, innerWidth] : null;""", selecteur)
    assert boite, f"nothing at {selecteur}"
    x, y, l, h = max(geometries_kavro(bureau.env, pid), key=lambda g: g[2] * g[3])
    k = l / boite[4]
    return round(x + boite[0] * k), round(y + boite[1] * k), max(1, round(boite[2] * k)), max(1, round(boite[3] * k))


def boite_immobile(pilote, bureau, pid, selecteur):
    """The element's box on screen once it is scrolled into view, uncovered and still:
    reads that land after a drawer opens can still push it down."""
    vues = []

    def immobile():
        pilote.script("document.querySelector(arguments[0])?.scrollIntoView({ block: 'center' }); return 1;", selecteur)
        try:
            vues.append(boite_a_l_ecran(pilote, bureau, pid, selecteur))
        except AssertionError:
            vues.clear()
            return None
        return vues[-1] if len(vues) >= 2 and vues[-1] == vues[-2] else None
    return attendre(immobile, pas=0.25, quoi=f"{selecteur} on screen and still")


# Notes where the page's next click lands: "dessus" on the element, "a-cote" elsewhere.
GUETTER_CLIC = """
window.__clic = null;
window.addEventListener('click', (e) => { window.__clic = e.target.closest(arguments[0]) ? 'dessus' : 'a-cote'; },
                        { capture: true, once: true });
return 1;"""


def cliquer_par_x(pilote, bureau, pid, selecteur):
    """A real click through X on the element (the clipboard wants a true user gesture), again
    until the page receives one on it: a read landing after the element was still can push it
    from under the pointer. Returns once the page has handled the click."""
    def un_clic():
        pilote.script(GUETTER_CLIC, selecteur)
        x, y, l, h = boite_immobile(pilote, bureau, pid, selecteur)
        subprocess.run(["xdotool", "mousemove", "--sync", str(x + l // 2), str(y + h // 2), "click", "1"], env=bureau.env, check=True)
        # A busy program may hand the click to its page seconds later: the next one waits for it.
        return attendre(lambda: pilote.script("return window.__clic;"), quoi=f"the click on {selecteur} in the page") == "dessus"
    attendre(un_clic, pas=0, quoi=f"a click landing on {selecteur}")


def touche_par_x(pilote, bureau, touche):
    """A real key press through X, once the page has handled it (its keydown listeners have run)."""
    pilote.script("window.__touches = []; window.addEventListener('keydown', (e) => window.__touches.push(e.key), true); return 1;")
    subprocess.run(["xdotool", "key", touche], env=bureau.env, check=True)
    attendre(lambda: touche in pilote.script("return window.__touches;"), quoi=f"{touche} in the page")


def couleurs_a_l_ecran(pilote, bureau, pid, selecteur):
    """The element's pixels as the X server shows them: a list of (r, g, b)."""
    x, y, l, h = boite_a_l_ecran(pilote, bureau, pid, selecteur)
    brut = subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-video_size", f"{l}x{h}", "-i", f"{bureau.env['DISPLAY']}+{x},{y}",
                           "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], env=bureau.env, capture_output=True, check=True).stdout
    return [tuple(brut[i:i + 3]) for i in range(0, len(brut) - 2, 3)]


def types_du_presse_papiers(env):
    r = subprocess.run(["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"], env=env, capture_output=True, text=True, timeout=5)
    return r.stdout.split()


def ouvrir_carte(pilote, genre, format_):
    pilote.script("window.dispatchEvent(new CustomEvent('kavro-partager', { detail: arguments[0] })); return 1;", genre)
    attendre(lambda: pilote.script(COMPTE, "[data-test=partage] [data-test=carte-image]"), quoi="the share card")
    cliquer(pilote, f"[data-test=format-{'story' if format_ == 'story' else 'carre'}]")
    attendre(lambda: pilote.script(COMPTE, f"[data-test=partage] [data-test=carte-image][data-format={format_}]"), quoi=f"the {format_} card")


def message_de_partage(pilote, attendu, delai=30):
    return attendre(lambda: attendu in texte(pilote, "[data-test=message-partage]") or "pas pu" in texte(pilote, "[data-test=message-partage]"),
                    delai=delai, quoi=attendu) and texte(pilote, "[data-test=message-partage]")


def sans_moments():
    """Preferences that mark the moments (update video, truths of the evening) seen already."""
    aujourdhui = date.today()
    return {"videoMajEdition": 99, "veritePremierJour": aujourdhui.isoformat(),
            "veriteSemaine": (aujourdhui - timedelta(days=aujourdhui.weekday())).isoformat()}


def photo(pilote, bureau, pid, nom):
    """The real window, once no moment covers it and the page painted its last change."""
    if pilote.script(COMPTE, "[data-test^=moment-]"):
        pilote.script("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })); return 1;")
        attendre(lambda: not pilote.script(COMPTE, "[data-test^=moment-]"), quoi="the moment closed")
    # Two frames painted after the last change, then the X window.
    pilote.script_async("const fini = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => fini(1)));")
    capture_fenetre(bureau, pid, nom)


def main():
    # The profile and the cards are looked at on screen: from 20 h the day verdict would cover them.
    a_l_heure(14)
    v = Verifications()
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        images = Images(donnees)
        serveur.toujours("GET", "api/clan/look", corps={"name": CLAN, "motto": "On compte tout.", "banner": 0, "crest": 1, "entry": "cand"})
        pilote = WebDriver(donnees)
        try:
            pid = demarrer_connecte(pilote, donnees, preferences=sans_moments())

            def tableau():
                cliquer(pilote, "[data-test=onglet-clan]")
                attendre(lambda: pilote.script(COMPTE, "[data-test=ligne-membre]") == 5, delai=20, quoi="the board's five rows")
                attendre(lambda: texte(pilote, "[data-test=nom-clan]") == CLAN, quoi="the clan's name from its look")
                attendre(lambda: "DES CLANS" in texte(pilote, "[data-test=carte-rivale]"), quoi="the rival card")
                attendre(lambda: texte(pilote, "[data-test=chat]").count("\n") > 3, quoi="the chat")
                photo(pilote, bureau, pid, "clan-tableau.png")
            v.verifier("the Clan tab draws the board, the rival card and the chat", tableau)

            def tiroir():
                cliquer(pilote, "[data-code=LEA00002] button.corps")
                # Headings are drawn in capitals: their text is compared without case.
                attendre(lambda: "toi contre" in texte(pilote, "[data-test=tiroir]").lower(), quoi="the drawer")
                attendre(lambda: "Léa Martin" in texte(pilote, "[data-test=tiroir-nom]"), quoi="the drawer's name")
                attendre(lambda: "Niveau 12" in texte(pilote, "[data-test=tiroir]"), quoi="the player card read")
                photo(pilote, bureau, pid, "clan-tiroir.png")
                # The removal sheet over the drawer: one real Escape closes the sheet alone.
                cliquer_par_x(pilote, bureau, pid, "[data-test=retirer-membre]")
                assert pilote.script(COMPTE, "[data-test=feuille-retrait]") == 1, "the click on the button opened no removal sheet"
                touche_par_x(pilote, bureau, "Escape")
                assert pilote.script(COMPTE, "[data-test=feuille-retrait]") == 0, "Escape left the removal sheet open"
                assert pilote.script(COMPTE, "[data-test=tiroir]") == 1, "one Escape closed the drawer under the sheet too"
                touche_par_x(pilote, bureau, "Escape")
                assert pilote.script(COMPTE, "[data-test=tiroir]") == 0, "the next Escape left the drawer open"
            v.verifier("a click on a row opens the member drawer; one Escape closes the sheet over it, the next the drawer", tiroir)

            def chat():
                pilote.script("window.dispatchEvent(new CustomEvent('kavro-discussion')); return 1;")
                attendre(lambda: pilote.script(COMPTE, "[data-test=chat].complet [data-test=message]") >= 3, quoi="the chat view")
                photo(pilote, bureau, pid, "clan-chat.png")
            v.verifier("the chat view", chat)

            def enregistrer_story():
                ouvrir_carte(pilote, "clan", "story")
                photo(pilote, bureau, pid, "carte-dialogue-story.png")
                cliquer(pilote, "[data-test=enregistrer-image]")
                dit = message_de_partage(pilote, "Enregistrée dans Images › Kavro.")
                assert "Enregistrée dans Images › Kavro." in dit, dit
                assert images.fichiers() == ["Kavro-Cafe-Creme-L-Ete-clan-story.png"], images.fichiers()
                with open(os.path.join(images.dossier, "Kavro", images.fichiers()[0]), "rb") as f:
                    octets = f.read()
                assert png_valide(octets) == (1080, 1920), png_valide(octets)
                with open("carte-story.png", "wb") as f:
                    f.write(octets)
            v.verifier("a story card saved is a valid 1080×1920 PNG in the XDG pictures folder", enregistrer_story)

            def copier_carre():
                ouvrir_carte(pilote, "clan", "square")
                photo(pilote, bureau, pid, "carte-dialogue-carre.png")
                cliquer_par_x(pilote, bureau, pid, "[data-test=copier-image]")
                dit = message_de_partage(pilote, "Image copiée")
                assert "✓ Image copiée. Colle-la où tu veux." in dit, dit
                attendre(lambda: "image/png" in types_du_presse_papiers(bureau.env), delai=10, quoi="image/png on the clipboard")
                png = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"], env=bureau.env, capture_output=True, timeout=10).stdout
                assert png_valide(png) == (1080, 1080), png_valide(png)
                with open("carte-carre.png", "wb") as f:
                    f.write(png)
                cliquer(pilote, "[data-test=partage] .fermer")
            v.verifier('"Copier l\'image" through a real click leaves a 1080×1080 PNG on the X clipboard', copier_carre)

            def anneau_du_visage():
                # The face of a "me" card is ringed all round in the saved picture: a grey
                # wedge beside it once came out of WebKitGTK's rendering, never in the preview.
                ouvrir_carte(pilote, "me", "story")
                x, y, l, h = pilote.script("""const carte = [...document.querySelectorAll('[data-test=carte-image]')]
                        .find((c) => !c.closest('[data-test=partage]'));
                    const v = carte.querySelector('.visage').getBoundingClientRect(), c = carte.getBoundingClientRect();
                    return [v.left - c.left, v.top - c.top, v.width, v.height];""")
                avant = set(images.fichiers())
                cliquer(pilote, "[data-test=enregistrer-image]")
                dit = message_de_partage(pilote, "Enregistrée dans Images › Kavro.")
                assert "Enregistrée dans Images › Kavro." in dit, dit
                (nouveau,) = set(images.fichiers()) - avant
                with open(os.path.join(images.dossier, "Kavro", nouveau), "rb") as f:
                    octets = f.read()
                largeur, hauteur = png_valide(octets)
                k = largeur / 360
                brut = subprocess.run(["ffmpeg", "-loglevel", "error", "-i", "pipe:", "-f", "rawvideo", "-pix_fmt", "rgb24", "pipe:"],
                                      input=octets, capture_output=True, check=True, timeout=30).stdout

                def px(a, rayon):
                    px_x = round((x + l / 2) * k + rayon * math.cos(a))
                    px_y = round((y + h / 2) * k + rayon * math.sin(a))
                    i = (px_y * largeur + px_x) * 3
                    return brut[i:i + 3]
                # Just outside the ring, left against right, above against below: the same ground.
                r = l / 2 * k * 1.1
                for a in (0, math.pi / 4, math.pi / 2):
                    p1, p2 = px(a, r), px(a + math.pi, r)
                    ecart = sum(abs(u - w) for u, w in zip(p1, p2))
                    assert ecart < 45, f"beside the face at {a:.2f} rad: {tuple(p1)} against {tuple(p2)}"
                with open("carte-moi-story.png", "wb") as f:
                    f.write(octets)
                cliquer(pilote, "[data-test=partage] .fermer")
            v.verifier('a "me" card saved: its face\'s ring is round, with no wedge beside it', anneau_du_visage)

            def profil():
                cliquer(pilote, "[data-test=puce-profil]")
                attendre(lambda: "Camille Durand" in texte(pilote, "[data-test=profil-nom]"), quoi="the profile")
                # The pinned trophies come with the trophy list, which may still be on its way.
                attendre(lambda: pilote.script(COMPTE, "[data-test=epingle] svg"), quoi="the pinned medals")
                photo(pilote, bureau, pid, "profil.png")
                # A card's picture host held the drawings' definitions too: once it is gone the
                # medals must still be painted with their gradients (a gold medal, not grey outlines).
                pixels = couleurs_a_l_ecran(pilote, bureau, pid, "[data-test=epingle] svg")
                vives = sum(1 for p in pixels if max(p) - min(p) > 80)
                assert vives > len(pixels) // 10, f"{vives} coloured pixels of {len(pixels)}"
            v.verifier("the profile opens, its medals painted in colour after the share cards closed", profil)
        finally:
            pilote.fermer()
    v.terminer()


if __name__ == "__main__":
    main()
