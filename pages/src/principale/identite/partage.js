// "Partager la carte": the frame's page drawn into a PNG (pixel ratio 1, on
// the card's dark ground) and written to the clipboard. The clipboard write
// is called at once, inside the click that sent the message, with a
// ClipboardItem holding the image's promise, so WebKitGTK keeps the gesture.
import { copierImage, rendrePng } from '../../shared/image-carte.js';

export const TEXTE_CARTE_COPIEE = 'Carte copiée : colle-la dans ta story ou tes messages.';
export const TEXTE_CARTE_RATEE = 'L\'image n\'a pas pu être fabriquée.';

export function partagerCarte(fenetreCadre) {
  const noeud = fenetreCadre.document.getElementById('app');
  const image = rendrePng(noeud, { pixelRatio: 1, fond: '#0b0908', fenetre: fenetreCadre });
  return copierImage(image, fenetreCadre);
}
