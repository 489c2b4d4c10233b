// Contact sheets: many PNG pictures laid out on one dark sheet, to be looked at.
import { PNG } from 'pngjs';

export function planche(images, { colonnes = 10, fond = [15, 13, 11, 255], marge = 6 } = {}) {
  const largeurCase = Math.max(...images.map((i) => i.width)) + marge;
  const lignes = [];
  for (let i = 0; i < images.length; i += colonnes) lignes.push(images.slice(i, i + colonnes));
  const hauteurs = lignes.map((l) => Math.max(...l.map((i) => i.height)) + marge);
  const sortie = new PNG({ width: largeurCase * Math.min(colonnes, images.length) + marge, height: hauteurs.reduce((a, b) => a + b, 0) + marge });
  for (let p = 0; p < sortie.data.length; p += 4) sortie.data.set(fond, p);
  let y = marge;
  lignes.forEach((ligne, k) => {
    ligne.forEach((img, j) => {
      const x = marge + j * largeurCase;
      for (let r = 0; r < img.height; r++) {
        for (let c = 0; c < img.width; c++) {
          const s = (r * img.width + c) * 4;
          const d = ((y + r) * sortie.width + x + c) * 4;
          const a = img.data[s + 3] / 255;
          for (let q = 0; q < 3; q++) sortie.data[d + q] = Math.round(img.data[s + q] * a + sortie.data[d + q] * (1 - a));
          sortie.data[d + 3] = 255;
        }
      }
    });
    y += hauteurs[k];
  });
  return PNG.sync.write(sortie);
}
