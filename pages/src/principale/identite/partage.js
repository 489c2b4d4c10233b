// "Partager la carte": the frame's page drawn into a PNG (pixel ratio 1, on
// the card's dark ground) and written to the clipboard. The clipboard write
// is called at once, inside the click that sent the message, with a
// ClipboardItem holding the image's promise, so WebKitGTK keeps the gesture.
import { toBlob } from 'html-to-image';

export const TEXTE_CARTE_COPIEE = 'Carte copiée : colle-la dans ta story ou tes messages.';
export const TEXTE_CARTE_RATEE = 'L\'image n\'a pas pu être fabriquée.';

export function partagerCarte(fenetreCadre) {
  const noeud = fenetreCadre.document.getElementById('app');
  const image = toBlob(noeud, { pixelRatio: 1, backgroundColor: '#0b0908', cacheBust: false }).then((b) => {
    if (!b) throw new Error('no image');
    return b;
  });
  const Element = fenetreCadre.ClipboardItem;
  return fenetreCadre.navigator.clipboard.write([new Element({ 'image/png': image })]);
}
