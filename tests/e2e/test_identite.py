"""The trophy room in the real window against the fake server: signed in, a room
with an unseen trophy raises the celebration over the whole window; "Partager la
carte" leaves a PNG on the clipboard; "Ranger dans ma salle" posts it seen; the
season screen draws the room's medals; started at login (--au-demarrage, the
window hidden) the celebration is still due 12 s later and shows when the window
opens (the hidden page may have put its screens to rest meanwhile). Screenshots and the
attach-to-drawn times are kept next to the test's build output."""
import base64
import json
import os
import signal
import struct
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, a_l_heure, attendre,  # noqa: E402
                       demarrer_connecte, geometries_kavro, lancer, page_posee)
from serveur_factice import ServeurFactice  # noqa: E402
from test_principale import capture_fenetre  # noqa: E402

EXEMPLE = os.path.join(os.path.dirname(__file__), "..", "..", "pages", "src", "identite", "exemple.json")

def png_uni(largeur, hauteur, rvba):
    """A PNG of one colour, made here."""
    def bloc(genre, donnees):
        return struct.pack(">I", len(donnees)) + genre + donnees + struct.pack(">I", zlib.crc32(genre + donnees))
    lignes = b"".join(b"\x00" + bytes(rvba) * largeur for _ in range(hauteur))
    return (b"\x89PNG\r\n\x1a\n" + bloc(b"IHDR", struct.pack(">IIBBBBB", largeur, hauteur, 8, 6, 0, 0, 0))
            + bloc(b"IDAT", zlib.compress(lignes)) + bloc(b"IEND", b""))


# The player's photo comes as a data: address.
PHOTO = "data:image/png;base64," + base64.b64encode(png_uni(8, 8, (255, 106, 61, 255))).decode()


def salle_a_celebrer():
    with open(EXEMPLE, encoding="utf-8") as f:
        exemple = json.load(f)
    room = exemple["unlock"]
    room["photo"] = {"id": "p1", "url": PHOTO, "status": "ok", "crop": {"x": 0, "y": 0, "zoom": 1, "shape": "rond"}}
    return room


# The main frame is zoomed to the window (1200 × 760 and up): `echelle` turns the
# page's boxes into window pixels, whether the engine gives them zoomed or not.
ECHELLE = "const echelle = innerWidth / document.querySelector('[data-test=cadre]').getBoundingClientRect().width;"

TEXTE_CADRE = """
const c = document.querySelector(arguments[0]);
try { return c && c.contentDocument && c.contentDocument.body ? c.contentDocument.body.innerText : null; } catch (e) { return null; }
"""

MARQUES = "return performance.getEntriesByType('mark').filter((m) => m.name.startsWith('identite:')).map((m) => [m.name, m.startTime]);"


def texte_de_la_celebration(pilote):
    return attendre(lambda: "MOINE" in (pilote.script(TEXTE_CADRE, "[data-test=cadre-identite-unlock]") or "").upper() and
                    pilote.script(TEXTE_CADRE, "[data-test=cadre-identite-unlock]"), delai=25, quoi="the celebration")


def cliquer_dans_le_cadre(pilote, bureau, pid, lieu, texte):
    """A real click of the mouse, through X, on the button of the frame that reads
    `texte`: the clipboard and the file chooser want a true user gesture."""
    position = pilote.script(ECHELLE + """
        const [lieu, texte] = arguments;
        const cadre = document.querySelector(`[data-test=cadre-identite-${lieu}]`);
        const d = cadre.contentDocument;
        const b = [...d.querySelectorAll('button')].find((x) => x.innerText.toLowerCase().includes(texte.toLowerCase()));
        if (!b) return null;
        const r = b.getBoundingClientRect();
        const c = cadre.getBoundingClientRect();
        const k = c.width * echelle / cadre.contentWindow.innerWidth;
        // Under the screen's CSS zoom an engine may give the button's box zoomed or not:
        // the point that hits the button is the one to click.
        const zoom = Number(getComputedStyle(d.querySelector('.ecran')).zoom) || 1;
        const point = [1, zoom, 1 / zoom].map((z) => [(r.left + r.width / 2) * z, (r.top + r.height / 2) * z])
          .find(([px, py]) => d.elementFromPoint(px, py)?.closest('button') === b);
        if (!point) return null;
        return [c.left * echelle + point[0] * k, c.top * echelle + point[1] * k, innerWidth];""", lieu, texte)
    assert position, f"no button {texte!r} in the {lieu} frame"
    x, y, l, h = max(geometries_kavro(bureau.env, pid), key=lambda g: g[2] * g[3])
    k = l / position[2]
    subprocess.run(["xdotool", "mousemove", "--sync", str(round(x + position[0] * k)), str(round(y + position[1] * k)), "click", "1"],
                   env=bureau.env, check=True)


def medaille_dessinee(png, largeur, hauteur):
    """Whether the card's medal shows: the pixels across the medal's middle
    (its upper half, 120 to 555 px down) differ from the card's ground beside it."""
    brut = subprocess.run(["ffmpeg", "-loglevel", "error", "-i", "pipe:", "-f", "rawvideo", "-pix_fmt", "rgb24", "pipe:"],
                          input=png, capture_output=True, check=True, timeout=30).stdout
    assert len(brut) == largeur * hauteur * 3, len(brut)

    def px(x, y):
        i = (y * largeur + x) * 3
        return brut[i:i + 3]
    ecarts = [sum(abs(a - b) for a, b in zip(px(largeur // 2, y), px(40, y))) for y in range(160, 520, 20)]
    return sum(e > 90 for e in ecarts) >= len(ecarts) // 2


def types_du_presse_papiers(env):
    r = subprocess.run(["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"], env=env, capture_output=True, text=True, timeout=5)
    return r.stdout.split()


def processus_web(pid_kavro):
    """The web processes of the program (children named WebKitWebProcess)."""
    sortie = subprocess.run(["ps", "-e", "-o", "pid=,ppid=,comm="], capture_output=True, text=True).stdout
    enfants = {}
    for ligne in sortie.splitlines():
        p, pp, nom = ligne.split(None, 2)
        enfants.setdefault(int(pp), []).append((int(p), nom.strip()))
    trouves, file = [], [pid_kavro]
    while file:
        for p, nom in enfants.get(file.pop(), []):
            file.append(p)
            if nom.startswith("WebKitWebProces"):
                trouves.append(p)
    return trouves


def rss_ko(pid):
    with open(f"/proc/{pid}/status") as f:
        for ligne in f:
            if ligne.startswith("VmRSS:"):
                return int(ligne.split()[1])
    return 0


def ecart(marques, debut, fin):
    t = dict(marques)
    return round(t[fin] - t[debut]) if debut in t and fin in t else None


def main():
    # From 20 h the day verdict may come up first at start and hold the celebration back.
    a_l_heure(14)
    v = Verifications()
    mesures = {}
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        serveur.toujours("GET", "api/trophy-room", corps=salle_a_celebrer())
        pilote = WebDriver(donnees)
        try:
            # The update video already seen: no moment waits to come after the
            # celebration (which came first would depend on the room's load time).
            pid = demarrer_connecte(pilote, donnees, preferences={"videoMajEdition": 99})

            def celebration_apres_connexion():
                texte = texte_de_la_celebration(pilote)
                assert "TROPHÉE DÉBLOQUÉ" in texte.upper(), texte
                vu = serveur.attendre_requete("POST", "api/trophy-room/seen")
                assert vu.corps == {"ids": ["monk"]}, vu.corps
                geometrie = pilote.script(ECHELLE + """const r = document.querySelector('[data-test=cadre-identite-unlock]').getBoundingClientRect();
                    return [r.left, r.top, r.width * echelle, r.height * echelle, innerWidth, innerHeight];""")
                assert geometrie[:2] == [0, 0] and abs(geometrie[2] - geometrie[4]) < 2 and abs(geometrie[3] - geometrie[5]) < 2, geometrie
                page_posee(pilote, "document.querySelector('[data-test=cadre-identite-unlock]').contentDocument")  # the medal's entrance
                capture_fenetre(bureau, pid, "identite-deblocage.png")
                marques = pilote.script(MARQUES)
                mesures["celebration attach to drawn (ms)"] = ecart(marques, "identite:branche:unlock", "identite:dessine:unlock:deblocage")
            v.verifier("signed in, an unseen trophy raises the celebration over the whole window", celebration_apres_connexion)

            def partager():
                cliquer_dans_le_cadre(pilote, bureau, pid, "unlock", "Partager la carte")
                attendre(lambda: "Carte copiée" in (pilote.script(TEXTE_CADRE, "[data-test=cadre-identite-unlock]") or "") or
                         "n'a pas pu" in (pilote.script(TEXTE_CADRE, "[data-test=cadre-identite-unlock]") or ""), delai=15, quoi="the share toast")
                texte = pilote.script(TEXTE_CADRE, "[data-test=cadre-identite-unlock]")
                assert "Carte copiée : colle-la dans ta story ou tes messages." in texte, texte
                types = attendre(lambda: [t for t in types_du_presse_papiers(bureau.env) if t == "image/png"], delai=10, quoi="image/png on the clipboard")
                assert types == ["image/png"], types
                png = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"], env=bureau.env, capture_output=True, timeout=10).stdout
                assert png[:8] == b"\x89PNG\r\n\x1a\n", png[:16]
                with open("identite-carte-partagee.png", "wb") as f:
                    f.write(png)
                # The card alone (square, no buttons), with its medal drawn.
                largeur, hauteur = struct.unpack(">II", png[16:24])
                assert (largeur, hauteur) == (1080, 1080), (largeur, hauteur)
                assert medaille_dessinee(png, largeur, hauteur), "the medal is missing from the card"
            v.verifier('"Partager la carte" leaves the trophy\'s card alone on the clipboard, its medal drawn', partager)

            def ranger():
                # As a server would after the post: nothing left to celebrate.
                rangee = salle_a_celebrer()
                rangee["unseen"] = []
                serveur.toujours("GET", "api/trophy-room", corps=rangee)
                avant = time.time()
                cliquer_dans_le_cadre(pilote, bureau, pid, "unlock", "Ranger dans ma salle")
                vu = serveur.attendre_requete("POST", "api/trophy-room/seen", apres=avant)
                assert vu.corps == {"ids": ["monk"]}, vu.corps
                attendre(lambda: not pilote.script("return !!document.querySelector('[data-test=cadre-identite-unlock]');"), quoi="the celebration closed")
            v.verifier('"Ranger dans ma salle" posts the trophy seen and closes the celebration', ranger)

            def salle_des_trophees():
                web = processus_web(pid)
                avant = sum(rss_ko(p) for p in web)
                pilote.script("window.dispatchEvent(new KeyboardEvent('keydown', { key: '5', code: 'Digit5', ctrlKey: true })); return 1;")
                attendre(lambda: dict(pilote.script(MARQUES)).get("identite:dessine:season:salle"), delai=20, quoi="the trophies screen drawn")
                medailles = pilote.script("""const d = document.querySelector('[data-test=cadre-identite-season]').contentDocument;
                    return d.querySelectorAll('.famille svg.trophy').length;""")
                assert medailles == 69, medailles
                page_posee(pilote, "document.querySelector('[data-test=cadre-identite-season]').contentDocument")
                apres = sum(rss_ko(p) for p in processus_web(pid))
                mesures["69-medal room attach to drawn (ms)"] = ecart(pilote.script(MARQUES), "identite:branche:season", "identite:dessine:season:salle")
                mesures["web process RSS growth as the room opens (MB)"] = round((apres - avant) / 1024, 1)
                capture_fenetre(bureau, pid, "identite-salle.png")
            v.verifier("the season screen draws the room's 69 medals in its frame", salle_des_trophees)
        finally:
            pilote.fermer()
            # The first run ends as a session does (SIGTERM saves the day); the second starts at login.
            premier = donnees.pid_en_cours()
            if premier and os.path.exists(f"/proc/{premier}"):
                os.kill(premier, signal.SIGTERM)
            attendre(lambda: not premier or not os.path.exists(f"/proc/{premier}") or open(f"/proc/{premier}/stat").read().split()[2] == "Z",
                     delai=15, quoi="the first run's end")
        serveur.toujours("GET", "api/trophy-room", corps=salle_a_celebrer())

        pilote = WebDriver(donnees)
        try:
            def au_demarrage():
                pilote.ouvrir_session(("--automation", "--au-demarrage"))
                attendre(lambda: pilote.script("return !!document.querySelector('[data-test=cadre-identite-unlock]');"), delai=30,
                         quoi="the celebration in the hidden window")
                visible = pilote.script("return document.visibilityState;")
                time.sleep(12)
                # A second launch shows the main window, as the tray's icon or the desktop's menu would.
                seconde = lancer(donnees)
                assert seconde.wait(timeout=15) == 0, seconde.stderr.read()
                attendre(lambda: pilote.script("return document.visibilityState === 'visible'"
                                               " && !!document.querySelector('[data-test=cadre-identite-unlock]');"),
                         delai=15, quoi="the celebration once the window shows (it was given up)")
                mesures["hidden window at login"] = visible
            v.verifier("started at login, the celebration is still due 12 s later and shows with the window", au_demarrage)
        finally:
            pilote.fermer()
    for nom, valeur in mesures.items():
        print(f"measure {nom}: {valeur}")
    v.terminer()


if __name__ == "__main__":
    main()
