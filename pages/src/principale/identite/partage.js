// "Partager la carte": the celebration's card (the trophy alone, square, which
// the frame keeps out of sight) drawn into a PNG at pixel ratio 1 on its dark
// ground, and written to the clipboard. The clipboard write is called at once,
// inside the click that sent the message, with a ClipboardItem holding the
// image's promise, so WebKitGTK keeps the gesture.
import { copierImage, rendrePng } from '../../shared/image-carte.js';

export const TEXTE_CARTE_COPIEE = 'Carte copiée : colle-la dans ta story ou tes messages.';
export const TEXTE_CARTE_RATEE = 'L\'image n\'a pas pu être fabriquée.';

export function partagerCarte(fenetreCadre) {
  const noeud = fenetreCadre.document.querySelector('[data-carte-trophee]');
  if (!noeud) return Promise.reject(new Error('no card'));
  const image = rendrePng(noeud, {
    pixelRatio: 1, largeur: noeud.offsetWidth, hauteur: noeud.offsetHeight, fond: '#0b0908', fenetre: fenetreCadre,
    familles: ['Inter', 'Barlow Condensed'],
  });
  return copierImage(image, fenetreCadre);
}
