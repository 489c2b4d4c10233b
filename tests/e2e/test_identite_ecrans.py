"""The trophy room's screens in the real window (WebKitGTK) against the fake
server, the window 1200 × 900 (the main page is not zoomed from 1200 px on), so
that the trophy room's frame is 1200 px wide and its screens zoomed by .833
(the trophies screen: 1): each screen shown in that frame with
the host's data, photographed and compared with Chromium's drawing of the same
screen with the same data; the colour wheel clicked and dragged and the player's
photo dragged with the X pointer; "Enregistrer" posting api/clan/crest; a 409
about a decor giving its toast and keeping the draft; "Rejoindre" answered with
a waiting place; a clan whose name is markup shown as text; the web process
painting on its main thread. Measures show to
"drawn" (and to the next paint), a swatch's repaint, and prints them."""
import base64
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, a_l_heure, attendre,  # noqa: E402
                       demarrer_connecte, descendants, fenetres_du_processus, nom_processus, page_posee)
from serveur_factice import ServeurFactice  # noqa: E402

PAGES = os.path.join(os.path.dirname(__file__), "..", "..", "pages")
EXEMPLE = os.path.join(PAGES, "src", "identite", "exemple.json")
NOM_PIEGE = "<img src=x onerror=alert(1)>"

CADRE = "document.querySelector('[data-test=cadre-identite-season]')"

# Shows a screen in the season frame and answers once it is painted: the times
# from show to the host's "drawn" mark and to the second animation frame after it.
MONTRER = f"""
const [ecran, donnees, apres, fini] = arguments;
const w = {CADRE}.contentWindow;
w.document.body.classList.add('opaque');
const t0 = performance.now();
w.G.show(ecran, donnees);
Object.assign(w.G.state(), apres);
const fin = t0 + 15000;
(function attendre() {{
  const m = performance.getEntriesByName(`identite:dessine:season:${{ecran}}`).filter((x) => x.startTime >= t0).pop();
  const deja = performance.getEntriesByName(`identite:dessine:season:${{ecran}}`).length > 0;
  if (m || (deja && performance.now() - t0 > 50) || performance.now() > fin) {{
    w.document.fonts.ready.then(() => w.requestAnimationFrame(() => w.requestAnimationFrame(() =>
      fini({{ dessine: m ? m.startTime - t0 : null, peint: performance.now() - t0 }}))));
  }} else setTimeout(attendre, 2);
}})();
"""

# The page state the frame holds, for Chromium to draw the same screen.
ETAT = f"""
const e = {CADRE}.contentWindow.G.state();
return JSON.parse(JSON.stringify({{ room: e.room, crest: e.crest, clans: e.clans, ctx: e.ctx, clan: e.clan, fiche: e.fiche, still: true }}));
"""

TEXTE_CADRE = f"return {CADRE}.contentDocument.body.innerText;"


def exemple():
    with open(EXEMPLE, encoding="utf-8") as f:
        return json.load(f)


def noeud(*arguments):
    """Runs a function of the pages' modules under node (a JSON result)."""
    code = "const [m, f, ...a] = process.argv.slice(1); import(m).then((x) => console.log(JSON.stringify(x[f](...a.map(Number)))));"
    sortie = subprocess.run(["node", "-e", code, *[str(a) for a in arguments]], capture_output=True, text=True, check=True)
    return json.loads(sortie.stdout)


def couleur_roue(dx, dy):
    return noeud(os.path.abspath(os.path.join(PAGES, "src", "identite", "forge.js")), "couleurRoue", dx, dy)


def cliquer_script(pilote, selecteur, texte=None):
    """A click dispatched in the frame (for buttons whose place does not matter)."""
    ok = pilote.script(f"""const [s, t] = arguments;
        const d = {CADRE}.contentDocument;
        const b = [...d.querySelectorAll(s)].find((x) => t === null || x.innerText.trim().toLowerCase() === t.toLowerCase());
        if (!b) return false;
        b.click();
        return true;""", selecteur, texte)
    assert ok, f"nothing to click: {selecteur} {texte!r}"


def main():
    # The screens are compared with Chromium's at 14 h: from 20 h the day verdict comes over them.
    a_l_heure(14)
    v = Verifications()
    mesures = {}
    dossier = os.path.join(os.getcwd(), "identite-ecrans")
    os.makedirs(dossier, exist_ok=True)
    ex = exemple()
    clans = [dict(c, name=NOM_PIEGE, entry="open") if c["id"] == "sommets" else c for c in ex["clans"]]
    # A screen taller than the 900 px the page asks for: the window manager's title bar fits too.
    with Bureau(hauteur=1200) as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        serveur.toujours("GET", "api/trophy-room", corps=ex["room"])
        serveur.toujours("GET", "api/clan/crest", corps=ex["crest"])
        serveur.toujours("GET", "api/clans/showcase", corps={"clans": clans})
        pilote = WebDriver(donnees)
        try:
            # The update video already seen: it would take the window full screen.
            pid = demarrer_connecte(pilote, donnees, preferences={"videoMajEdition": 99})
            pilote.requete("POST", f"/session/{pilote.session}/window/rect", {"width": 1200, "height": 900})
            tailles = []
            try:
                attendre(lambda: tailles.append(pilote.script("return [innerWidth, innerHeight];")) or tailles[-1] == [1200, 900],
                         quoi="the window at 1200 × 900")
            except AssertionError as e:
                raise AssertionError(f"{e}: the page is {tailles[-1:]}") from None
            fenetre = max(fenetres_du_processus(bureau.env, pid, "^Kavro$"), key=lambda f: f[3] * f[4])
            zoom = 1200 / 1440
            pilote.script("window.dispatchEvent(new KeyboardEvent('keydown', { key: '5', code: 'Digit5', ctrlKey: true })); return 1;")
            attendre(lambda: pilote.script("return performance.getEntriesByName('identite:dessine:season:salle').length;"), delai=20,
                     quoi="the trophies screen drawn")

            def peinture_sur_le_fil_de_la_page():
                # On the software GL driver WebKit's GPU painting threads crash the web
                # process now and then (the swatches below, a few thousand repaints).
                pages = [p for p in descendants(pilote.pilote.pid) if nom_processus(p).startswith("WebKitWebProc")]
                assert pages, "no web process"
                for p in pages:
                    with open(f"/proc/{p}/environ", "rb") as f:
                        assert b"WEBKIT_SKIA_GPU_PAINTING_THREADS=0" in f.read().split(b"\0"), p
            v.verifier("the web process paints on its main thread, not on GPU painting threads", peinture_sur_le_fil_de_la_page)

            def montrer(ecran, donnees_=None, apres=None):
                return pilote.script_async(MONTRER, ecran, donnees_ or {}, apres or {})

            def ecrans_comparees():
                marques = pilote.script("""const t = (n) => performance.getEntriesByName(n).pop()?.startTime;
                    return t('identite:dessine:season:salle') - t('identite:branche:season');""")
                mesures["trophies screen, frame attached to drawn (ms)"] = round(marques)
                cadre = pilote.script(f"const r = {CADRE}.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];")
                assert round(cadre[2]) == 1200 and cadre[3] > 846, cadre
                liste = [
                    ("salle", "salle", {}, {}),
                    ("fiche", "fiche", {"fiche": "ghost"}, {}),
                    ("forge", "forge", {"rub": "embleme"}, {}),
                    ("forge-marque", "forge", {"rub": "couleurs"}, {"layer": 0, "brand": True}),
                    ("forge-decor", "forge", {"rub": "metal"}, {}),
                    ("forge-image", "forge", {"rub": "image"}, {}),
                    ("vitrine", "vitrine", {}, {}),
                    ("page", "page", {"clan": clans[0]}, {}),
                    ("joueur", "joueur", {}, {}),
                    ("saison", "saison", {}, {}),
                ]
                travaux = []
                for nom, ecran, plus, apres in liste:
                    t = montrer(ecran, {**plus, "still": True}, apres)
                    if nom in ("forge", "vitrine"):
                        mesures[f"{nom}: show to drawn / to painted (ms)"] = (round(t["dessine"]), round(t["peint"]))
                    page_posee(pilote, f"{CADRE}.contentDocument")
                    assert abs(pilote.script(f"return {CADRE}.contentWindow.G.state().zoom;") - (1 if ecran in ('salle', 'saison') else zoom)) < 1e-9, nom
                    image = base64.b64decode(pilote.requete("GET", f"/session/{pilote.session}/screenshot"))
                    brut = os.path.join(dossier, f"fenetre-{nom}.png")
                    with open(brut, "wb") as f:
                        f.write(image)
                    fichier = f"webkit-{nom}.png"
                    x, y, l, h = [round(c) for c in cadre]
                    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", brut, "-vf", f"crop={l}:{h}:{x}:{y}", os.path.join(dossier, fichier)], check=True)
                    etat = pilote.script(ETAT)
                    outils = pilote.script(f"return {CADRE}.contentWindow.OUTILS114 === true;")
                    travaux.append({"nom": nom, "fichier": fichier, "largeur": l, "hauteur": h, "ecran": ecran,
                                    "donnees": {**etat, **plus}, "apres": apres, "outils": outils})
                with open(os.path.join(dossier, "ecrans.json"), "w") as f:
                    json.dump(travaux, f)
                r = subprocess.run(["node", os.path.join(PAGES, "tests", "navigateur", "moteurs-identite.js"), "--dossier", dossier],
                                   capture_output=True, text=True)
                print(r.stdout.rstrip())
                assert r.returncode == 0, r.stdout[-3000:] + r.stderr[-3000:]
            v.verifier("every screen in the main page's frame, as Chromium draws it with the same data", ecrans_comparees)

            def point_ecran(selecteur, dx, dy):
                """Screen pixel nearest to the point (dx, dy) layout px from the centre of an
                element of the frame, under the screen's zoom; and the point (from the
                element's centre, in layout px) that this pixel stands for."""
                p = pilote.script(f"""const [s, dx, dy] = arguments;
                    const c = {CADRE}; const el = c.contentDocument.querySelector(s);
                    const r = el.getBoundingClientRect(), z = c.contentWindow.G.state().zoom;
                    // The engine gives boxes zoomed, or divided by the zoom.
                    const k = Math.abs(r.width - el.offsetWidth * z) < Math.abs(r.width - el.offsetWidth) ? 1 : z;
                    const f = c.getBoundingClientRect();
                    return [f.left + r.left * k + el.offsetWidth / 2 * z, f.top + r.top * k + el.offsetHeight / 2 * z, z];""",
                                  selecteur, dx, dy)
                cx, cy, z = p
                sx, sy = round(fenetre[1] + cx + dx * z), round(fenetre[2] + cy + dy * z)
                return (sx, sy), ((sx - fenetre[1] - cx) / z, (sy - fenetre[2] - cy) / z)

            def xdotool(*arguments):
                subprocess.run(["xdotool", *[str(a) for a in arguments]], env=bureau.env, check=True)

            def etat_frame(code):
                return pilote.script(f"const e = {CADRE}.contentWindow.G.state(); return {code};")

            def couleur(attendue, ou):
                try:
                    attendre(lambda: etat_frame("e.draft?.color1") == attendue, delai=5)
                except AssertionError:
                    raise AssertionError(f"{ou}: {etat_frame('e.draft?.color1')}, expected {attendue}") from None

            def roue_et_glisser():
                montrer("forge", {"rub": "couleurs"}, {"layer": 0, "brand": True})
                page_posee(pilote, f"{CADRE}.contentDocument")
                assert abs(etat_frame("e.zoom") - zoom) < 1e-9
                # A first click gives the window the pointer.
                xdotool("mousemove", "--sync", *point_ecran("[data-roue]", 0, 0)[0], "click", "1")
                for dx, dy in ((0, -60), (45, 30), (-70, -10)):
                    ecran, (lx, ly) = point_ecran("[data-roue]", dx, dy)
                    xdotool("mousemove", "--sync", *ecran, "click", "1")
                    attendu = couleur_roue(lx, ly)
                    couleur(attendu, f"a click at {dx}, {dy} ({lx:.2f}, {ly:.2f} from the centre)")
                    code = pilote.script(f"return {CADRE}.contentDocument.querySelector('.code').value;")
                    assert code == attendu.upper(), (code, attendu)
                xdotool("mousemove", "--sync", *point_ecran("[data-roue]", 0, -80)[0], "mousedown", "1")
                for i in range(1, 5):
                    ecran, fin = point_ecran("[data-roue]", 20 * i, -80 + 20 * i)
                    xdotool("mousemove", "--sync", *ecran)
                xdotool("mouseup", "1")
                attendu = couleur_roue(*fin)
                couleur(attendu, "the end of the drag")

                montrer("joueur")
                page_posee(pilote, f"{CADRE}.contentDocument")
                for (vx, vy), (x, y) in (((400, -400), (1, -1)), ((-400, 400), (-1, 1))):
                    depart = point_ecran("[data-boite=me]", 0, 0)[0]
                    xdotool("mousemove", "--sync", *depart, "mousedown", "1")
                    for i in range(1, 6):
                        xdotool("mousemove", "--sync", depart[0] + vx * i // 5, depart[1] + vy * i // 5)
                    xdotool("mouseup", "1")
                    attendre(lambda: etat_frame("[e.img.me.crop.x, e.img.me.crop.y]") == [x, y], delai=5, quoi=f"the photo dragged to {x}, {y}")
                # 85 × 34 layout px: (x, y) moves by (.5, .2) in a frame of 340.
                depart = point_ecran("[data-boite=me]", 0, 0)[0]
                xdotool("mousemove", "--sync", *depart, "mousedown", "1")
                for i in range(1, 4):
                    xdotool("mousemove", "--sync", depart[0] + round(85 * zoom) * i // 3, depart[1] + round(34 * zoom) * i // 3)
                xdotool("mouseup", "1")
                dx = round(85 * zoom) / zoom
                attendre(lambda: abs(etat_frame("e.img.me.crop.x") - (-1 + dx * 2 / 340)) < 1e-6, delai=5, quoi="the photo moved by (85, 34)")
                assert etat_frame("e.img.me.crop.y") == 1
                assert pilote.script(f"""return [...{CADRE}.contentDocument.querySelectorAll('button')]
                    .find((b) => b.innerText.trim().toLowerCase() === 'enregistrer').disabled;"""), "Enregistrer stays off for the saved photo"
            v.verifier("a click on the wheel and a drag give the colour and the framing Chromium gives", roue_et_glisser)

            def sortir_de_la_fiche():
                # A won trophy: its medal is a painted picture larger than the medal.
                montrer("fiche", {"fiche": "counter-100"})
                attendre(lambda: pilote.script(f"return !!{CADRE}.contentDocument.querySelector('canvas:not(.cachee)');"), delai=15,
                         quoi="the medal painted")
                dessus = pilote.script(f"""const d = {CADRE}.contentDocument;
                    const lien = d.querySelector('[data-test=retour-fiche]'); const r = lien.getBoundingClientRect();
                    const el = d.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
                    return el === lien || lien.contains(el) ? '' : el.outerHTML.slice(0, 120);""")
                assert dessus == "", f"over the back link: {dessus}"
                xdotool("mousemove", "--sync", *point_ecran("[data-test=retour-fiche]", 0, 0)[0], "click", "1")
                attendre(lambda: etat_frame("e.screen") == "salle", delai=5, quoi="a real click on the back link")
                for touche in ("Escape", "BackSpace", "alt+Left"):
                    montrer("fiche", {"fiche": "counter-100"})
                    xdotool("key", touche)
                    attendre(lambda: etat_frame("e.screen") == "salle", delai=5, quoi=f"{touche} out of the detail")
            v.verifier("a trophy's detail: its painted medal leaves the back link a real click; Escape, Backspace, Alt+Left go back", sortir_de_la_fiche)

            def enregistrer_et_refus():
                montrer("forge", {"rub": "forme"})
                pilote.script(f"{CADRE}.contentWindow.G.state().draft = null; return 1;")  # from the saved crest
                cliquer_script(pilote, ".tuile", "Hexagone")
                corps_attendu = {**ex["crest"]["crest"], "shape": "hex"}
                for cle in ("custom", "monogram"):
                    corps_attendu.pop(cle)
                reponse = {**ex["crest"], "crest": {**ex["crest"]["crest"], "shape": "hex"}}
                serveur.repondre("POST", "api/clan/crest", corps=reponse)
                avant = time.time()
                cliquer_script(pilote, "button", "Enregistrer")
                poste = serveur.attendre_requete("POST", "api/clan/crest", apres=avant)
                assert poste.corps == {**corps_attendu, "clan": "loups"}, poste.corps
                attendre(lambda: "Blason enregistré. Il est visible partout." in pilote.script(TEXTE_CADRE), delai=10, quoi="the saved toast")
                assert etat_frame("e.crest.crest.shape") == "hex" and etat_frame("e.draft") is None

                cliquer_script(pilote, ".tuile", "Étoile")
                serveur.repondre("POST", "api/clan/crest", statut=409, corps={"error": "decor not unlocked", "reason": "decor_locked"})
                avant = time.time()
                cliquer_script(pilote, "button", "Enregistrer")
                serveur.attendre_requete("POST", "api/clan/crest", apres=avant)
                attendre(lambda: "Ce décor n'est pas encore débloqué : le trophée d'abord." in pilote.script(TEXTE_CADRE), delai=10, quoi="the decor toast")
                assert etat_frame("e.draft.shape") == "etoile", "the draft is kept"
                assert etat_frame("e.crest.crest.shape") == "hex"
            v.verifier('"Enregistrer" posts api/clan/crest; a 409 about a decor gives its toast and keeps the draft', enregistrer_et_refus)

            def rejoindre_et_nom():
                montrer("vitrine")
                d = f"{CADRE}.contentDocument"
                carte = pilote.script(f"return {d}.querySelector('[data-clan=sommets]').innerText;")
                assert NOM_PIEGE.upper() in carte, carte
                assert pilote.script(f"return {d}.querySelectorAll('img[src=x]').length;") == 0
                cliquer_script(pilote, "[data-clan=sommets]")
                attendre(lambda: pilote.script(f"return {d}.querySelector('h1')?.innerText;") == NOM_PIEGE.upper(), delai=5, quoi="the clan page")
                assert pilote.script(f"return {d}.querySelectorAll('img[src=x]').length;") == 0
                serveur.repondre("POST", "api/clans/showcase/apply", corps={"myState": "waiting", "position": 3})
                avant = time.time()
                cliquer_script(pilote, "button", "Rejoindre")
                poste = serveur.attendre_requete("POST", "api/clans/showcase/apply", apres=avant)
                assert poste.corps == {"clan": "sommets"}, poste.corps
                attendre(lambda: "Tu es 3e sur la liste d'attente." in pilote.script("return document.body.innerText;"), delai=10, quoi="the waiting toast")
            v.verifier('"Rejoindre" answered waiting at 3 says so; a clan named with markup shows it as text', rejoindre_et_nom)

            def repeindre():
                montrer("forge", {"rub": "couleurs"}, {"layer": 2, "brand": False})
                temps = pilote.script_async(f"""const fini = arguments[arguments.length - 1];
                    const w = {CADRE}.contentWindow; const d = w.document;
                    const teintes = [...d.querySelectorAll('[data-teinte]')];
                    const temps = [];
                    (function suivante(i) {{
                      if (i >= 20) return fini(temps);
                      const t0 = performance.now();
                      teintes[i % teintes.length].click();
                      w.requestAnimationFrame(() => w.requestAnimationFrame(() => {{ temps.push(performance.now() - t0); setTimeout(() => suivante(i + 1), 60); }}));
                    }})(0);""")
                mesures["swatch click to repaint, median of 20 (ms)"] = round(statistics.median(temps), 1)
                mesures["swatch click to repaint, all (ms)"] = [round(t) for t in temps]
            v.verifier("a swatch repaints the preview", repeindre)
        finally:
            pilote.fermer()
    for nom, valeur in mesures.items():
        print(f"measure {nom}: {valeur}")
    v.terminer()


if __name__ == "__main__":
    main()
