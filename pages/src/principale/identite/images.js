// Picking an image for the trophy room: the file chooser opens in the frame's
// own document (so the click's gesture holds and GTK shows its chooser), and
// the chosen file is prepared: decoded with its orientation, scaled, encoded.
import { decisionImage, formatSortie, sorteImage, TEXTE_IMAGE_ILLISIBLE } from './textes.js';

function lireEnDataUrl(fichier, fenetre) {
  return new Promise((ok, ko) => {
    const lecteur = new fenetre.FileReader();
    lecteur.onload = () => ok(String(lecteur.result));
    lecteur.onerror = () => ko(lecteur.error);
    lecteur.readAsDataURL(fichier);
  });
}

// Decoded with the orientation the file states.
async function decoder(fichier, fenetre) {
  return fenetre.createImageBitmap(fichier, { imageOrientation: 'from-image' });
}

function sondes(contexte, l, h) {
  const points = [[0, 0], [l - 1, 0], [0, h - 1], [l - 1, h - 1], [Math.floor(l / 2), Math.floor(h / 2)]];
  return points.map(([x, y]) => contexte.getImageData(x, y, 1, 1).data[3]);
}

// {data, largeur, hauteur} or {echec: text}.
export async function preparerImage(fichier, kind, fenetre = window) {
  let image = null;
  try {
    image = await decoder(fichier, fenetre);
    const d = decisionImage({ kind: sorteImage(kind), type: fichier.type, taille: fichier.size, largeur: image.width, hauteur: image.height });
    if (d.echec) return d;
    if (d.garder) return { data: await lireEnDataUrl(fichier, fenetre), largeur: image.width, hauteur: image.height };
    const toile = fenetre.document.createElement('canvas');
    toile.width = d.largeur;
    toile.height = d.hauteur;
    const c = toile.getContext('2d', { willReadFrequently: true });
    c.imageSmoothingEnabled = true;
    c.imageSmoothingQuality = 'high';
    c.drawImage(image, 0, 0, d.largeur, d.hauteur);
    const f = formatSortie(fichier.type, sondes(c, d.largeur, d.hauteur));
    return { data: toile.toDataURL(f.type, f.qualite), largeur: d.largeur, hauteur: d.hauteur };
  } catch {
    return { echec: TEXTE_IMAGE_ILLISIBLE };
  } finally {
    image?.close?.();
  }
}

// Opens the chooser in the frame's document; calls `choisi(fichier)` once a file is picked.
export function ouvrirSelecteur(fenetreCadre, choisi) {
  const doc = fenetreCadre.document;
  const champ = doc.createElement('input');
  champ.type = 'file';
  champ.accept = 'image/*';
  champ.style.display = 'none';
  champ.addEventListener('change', () => {
    const f = champ.files?.[0];
    champ.remove();
    if (f) choisi(f);
  }, { once: true });
  doc.body.append(champ);
  champ.click();
}
