// "Partager la carte": the frame's page drawn into a PNG (pixel ratio 1, on
// the card's dark ground) and written to the clipboard. The clipboard write
// is called at once, inside the click that sent the message, with a
// ClipboardItem holding the image's promise, so WebKitGTK keeps the gesture.
import { toBlob } from 'html-to-image';

export const TEXTE_CARTE_COPIEE = 'Carte copiée : colle-la dans ta story ou tes messages.';
export const TEXTE_CARTE_RATEE = 'L\'image n\'a pas pu être fabriquée.';

function enDataUrl(adresse, fenetre) {
  return fetch(adresse).then((r) => r.blob()).then((b) => new Promise((ok, ko) => {
    const lecteur = new fenetre.FileReader();
    lecteur.onload = () => ok(String(lecteur.result));
    lecteur.onerror = () => ko(lecteur.error);
    lecteur.readAsDataURL(b);
  }));
}

// The frame's faces, their files inlined. The library looks for the faces a
// page uses by walking it with this window's element types, which the frame's
// elements are not: it would keep only the root's face.
export async function policesDuCadre(fenetreCadre) {
  const regles = [];
  for (const feuille of fenetreCadre.document.styleSheets) {
    let liste = [];
    try {
      liste = [...feuille.cssRules];
    } catch {
      continue;
    }
    for (const r of liste) if (r.constructor?.name === 'CSSFontFaceRule' || r.type === 5) regles.push([r.cssText, feuille.href ?? fenetreCadre.location.href]);
  }
  const textes = await Promise.all(regles.map(async ([texte, base]) => {
    const adresses = [...texte.matchAll(/url\(["']?([^"')]+)["']?\)/g)].map((m) => m[1]).filter((u) => !u.startsWith('data:'));
    let sortie = texte;
    for (const u of adresses) {
      try {
        sortie = sortie.split(u).join(await enDataUrl(new URL(u, base).href, fenetreCadre));
      } catch {
        /* a face that cannot be read falls back to the system's */
      }
    }
    return sortie;
  }));
  return textes.join('\n');
}

export function partagerCarte(fenetreCadre) {
  const noeud = fenetreCadre.document.getElementById('app');
  const image = policesDuCadre(fenetreCadre)
    .then((fontEmbedCSS) => toBlob(noeud, { pixelRatio: 1, backgroundColor: '#0b0908', fontEmbedCSS }))
    .then((b) => {
      if (!b) throw new Error('no image');
      return b;
    });
  const Element = fenetreCadre.ClipboardItem;
  return fenetreCadre.navigator.clipboard.write([new Element({ 'image/png': image })]);
}
