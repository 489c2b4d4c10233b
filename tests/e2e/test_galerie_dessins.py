"""The drawing kit's gallery in the real window (WebKitGTK): every crest, medal,
pictogram and tool emblem of the gallery drawn through the capture page
blason.html, photographed, laid out on sheets and compared with the WebKitGTK
reference sheets and, within a tolerance, with Chromium's
(pages/tests/navigateur/dessins/comparer.js). The sheets are kept next to the
test's build output."""
import base64
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import Bureau, DossierDonnees, Verifications, WebDriver, attendre  # noqa: E402

PAGES = os.path.join(os.path.dirname(__file__), "..", "..", "pages")
DESSINS = os.path.join(PAGES, "tests", "navigateur", "dessins")

# Draws a batch of gallery entries at once, each in its own frame of the capture
# page laid out on the window, and gives each drawing's rectangle in the window.
DESSINER_LOT = """
const [lot, fini] = arguments;
document.body.innerHTML = '';
document.body.style.cssText = 'margin:0;background:#0f0d0b';
let x = 0, y = 0, ligne = 0;
const places = [];
for (const q of lot) {
  const w = q.w, h = q.kind === 'medal' || q.kind === 'outil' ? w : w * 300 / 280, m = Math.ceil(0.45 * w);
  const [l, ht] = [Math.ceil(w + 2 * m) * q.zoom, Math.ceil(h + 2 * m) * q.zoom];
  if (x + l > innerWidth) { x = 0; y += ligne; ligne = 0; }
  const f = document.createElement('iframe');
  f.style.cssText = `position:absolute;left:${x}px;top:${y}px;width:${l}px;height:${ht}px;border:0;background:transparent`;
  f.src = '/identite/blason.html';
  document.body.append(f);
  places.push([f, x, y, q]);
  x += l; ligne = Math.max(ligne, ht);
}
Promise.all(places.map(([f, x, y, q]) => new Promise((ok) => f.addEventListener('load', ok, { once: true })).then(async () => {
  const w = f.contentWindow;
  w.document.body.style.background = '#0f0d0b';
  w.document.styleSheets[0].insertRule('*, *::before, *::after { animation: none !important; }');
  const r = await w.dessiner(q);
  return { x: x + r.full.x, y: y + r.full.y, width: r.full.width, height: r.full.height };
}))).then((rects) => setTimeout(() => fini({ rects, bas: y + ligne }), 100), (e) => fini({ erreur: String(e) }));
"""


def galerie():
    code = "import(process.argv[1]).then((m) => console.log(JSON.stringify(m.GALERIE)))"
    sortie = subprocess.run(["node", "-e", code, os.path.abspath(os.path.join(DESSINS, "galerie.js"))],
                            capture_output=True, text=True, check=True)
    return json.loads(sortie.stdout)


def main():
    v = Verifications()
    dossier = os.path.join(os.getcwd(), "galerie-webkit")
    os.makedirs(dossier, exist_ok=True)
    with Bureau() as bureau, DossierDonnees() as donnees:
        donnees.env.update(DISPLAY=bureau.affichage)
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session()
            s = f"/session/{pilote.session}"
            pilote.requete("POST", f"{s}/url", {"url": "kavro-app://localhost/identite/blason.html"})
            attendre(lambda: pilote.script("return typeof window.dessiner === 'function';"), delai=20, quoi="the capture page")

            def photographier():
                entrees = galerie()
                liste, n, lot = [], 0, []

                def prendre(lot):
                    nonlocal n
                    r = pilote.script_async(DESSINER_LOT, [e["q"] for e in lot])
                    assert "rects" in r, r
                    fichier = f"{n:03d}.png"
                    with open(os.path.join(dossier, fichier), "wb") as f:
                        f.write(base64.b64decode(pilote.requete("GET", f"{s}/screenshot")))
                    n += 1
                    liste.extend({"nom": e["nom"], "fichier": fichier, "full": rect} for e, rect in zip(lot, r["rects"]))

                # Batches that fit the window: about a row's worth of the largest drawings per shot.
                for e in entrees:
                    lot.append(e)
                    surface = sum((x["q"]["w"] * 2) ** 2 for x in lot)
                    if surface > 1100 * 700 * 0.8:
                        prendre(lot[:-1])
                        lot = lot[-1:]
                if lot:
                    prendre(lot)
                with open(os.path.join(dossier, "galerie.json"), "w") as f:
                    json.dump(liste, f)
            v.verifier("every gallery drawing is drawn through blason.html", photographier)

            def comparer():
                r = subprocess.run(["node", os.path.join(DESSINS, "comparer.js"), "--moteur", "webkit", "--dossier", dossier],
                                   capture_output=True, text=True)
                print(r.stdout.rstrip())
                assert r.returncode == 0, r.stdout[-2000:] + r.stderr[-2000:]
            v.verifier("the sheets match the WebKitGTK references, and Chromium's within the tolerance", comparer)
        finally:
            pilote.fermer()
    v.terminer()


if __name__ == "__main__":
    main()
