// Gallery sheets: the pictures of the gallery (each a screenshot of the
// capture page with the rectangle dessiner() gave), laid out by group on
// sheets, compared with the reference sheets of the same engine, and with the
// other engine's within a tolerance set after looking at both.
//
// As a command (used by the real-window test):
//   node comparer.js --moteur webkit --dossier DIR
// reads DIR/galerie.json ([{nom, fichier, full}]) and the PNGs beside it.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import pixelmatch from 'pixelmatch';
import { PNG } from 'pngjs';
import { planche } from './planche.js';

const ici = dirname(fileURLToPath(import.meta.url));
export const REFERENCES = join(ici, 'references');
export const GROUPES = ['blason', 'medaille', 'picto', 'outil'];

// Share of differing pixels allowed: the same engine, and across engines.
export const TOLERANCE_MEME_MOTEUR = 0.002;
export const TOLERANCE_ENTRE_MOTEURS = 0.05;

export function decouper(png, rect) {
  const image = PNG.sync.read(png);
  const x = Math.max(0, Math.round(rect.x));
  const y = Math.max(0, Math.round(rect.y));
  const w = Math.min(image.width - x, Math.round(rect.width));
  const h = Math.min(image.height - y, Math.round(rect.height));
  const sortie = new PNG({ width: w, height: h });
  PNG.bitblt(image, sortie, x, y, w, h, 0, 0);
  return sortie;
}

// images: [{nom, image (PNG)}] → {groupe: PNG buffer}
export function feuilles(images) {
  const parGroupe = {};
  for (const groupe of GROUPES) {
    const choisies = images.filter((i) => i.nom.startsWith(groupe + '-')).map((i) => i.image);
    if (choisies.length) parGroupe[groupe] = planche(choisies, { colonnes: 12 });
  }
  return parGroupe;
}

// Share of pixels that differ between two sheets (1 when their sizes differ).
export function difference(a, b, sortieDiff = null) {
  const A = PNG.sync.read(a);
  const B = PNG.sync.read(b);
  if (A.width !== B.width || A.height !== B.height) return { part: 1, tailles: `${A.width}×${A.height} / ${B.width}×${B.height}` };
  const diff = new PNG({ width: A.width, height: A.height });
  const n = pixelmatch(A.data, B.data, diff.data, A.width, A.height, { threshold: 0.1 });
  if (sortieDiff && n) writeFileSync(sortieDiff, PNG.sync.write(diff));
  return { part: n / (A.width * A.height) };
}

// Compares the sheets of `moteur` with its references (written when missing
// or when KAVRO_NOUVELLES_REFERENCES is set) and with the other engine's.
export function verifierFeuilles(moteur, sheets, dossierSortie) {
  const echecs = [];
  const rapport = [];
  mkdirSync(join(REFERENCES, moteur), { recursive: true });
  mkdirSync(dossierSortie, { recursive: true });
  for (const [groupe, png] of Object.entries(sheets)) {
    writeFileSync(join(dossierSortie, `galerie-${moteur}-${groupe}.png`), png);
    const reference = join(REFERENCES, moteur, `${groupe}.png`);
    if (!existsSync(reference) || process.env.KAVRO_NOUVELLES_REFERENCES) {
      writeFileSync(reference, png);
      rapport.push(`${moteur} ${groupe}: reference written`);
    } else {
      const d = difference(readFileSync(reference), png, join(dossierSortie, `galerie-${moteur}-${groupe}-diff.png`));
      rapport.push(`${moteur} ${groupe}: ${(d.part * 100).toFixed(3)} % differ from its reference`);
      if (d.part > TOLERANCE_MEME_MOTEUR) echecs.push(`${moteur} ${groupe} differs from its reference (${(d.part * 100).toFixed(2)} %${d.tailles ? ', ' + d.tailles : ''})`);
    }
    const autre = join(REFERENCES, moteur === 'webkit' ? 'chromium' : 'webkit', `${groupe}.png`);
    if (existsSync(autre)) {
      const d = difference(readFileSync(autre), png, join(dossierSortie, `galerie-moteurs-${groupe}-diff.png`));
      rapport.push(`${moteur} ${groupe}: ${(d.part * 100).toFixed(3)} % differ from the other engine`);
      if (d.part > TOLERANCE_ENTRE_MOTEURS) echecs.push(`${moteur} ${groupe} differs from the other engine (${(d.part * 100).toFixed(2)} %)`);
    }
  }
  return { echecs, rapport };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const arg = (nom) => process.argv[process.argv.indexOf(nom) + 1];
  const moteur = arg('--moteur');
  const dossier = arg('--dossier');
  const liste = JSON.parse(readFileSync(join(dossier, 'galerie.json'), 'utf8'));
  const images = liste.map(({ nom, fichier, full }) => ({ nom, image: decouper(readFileSync(join(dossier, fichier)), full) }));
  const { echecs, rapport } = verifierFeuilles(moteur, feuilles(images), dossier);
  for (const ligne of rapport) console.log(ligne);
  for (const e of echecs) console.log('FAIL ' + e);
  process.exit(echecs.length ? 1 : 0);
}
