// The trophy room's screens as WebKitGTK drew them (pictures taken by the
// real-window test) against Chromium's drawing of the same screen, with the
// same data, at the same size. Used by tests/e2e/test_identite_ecrans.py:
//
//   node moteurs-identite.js --dossier DIR
//
// reads DIR/ecrans.json ([{nom, fichier, largeur, hauteur, ecran, donnees, apres, outils}]),
// writes DIR/chromium-<nom>.png and DIR/diff-<nom>.png, prints the share of
// pixels that differ and fails above the tolerance.
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import pixelmatch from 'pixelmatch';
import { PNG } from 'pngjs';
import { demarrerServeur } from './serveur.js';
import { lancerNavigateur } from './navigateur.js';

// Text is drawn by each engine's own rasteriser (hinting, subpixel positions)
// and CSS zoom rounds boxes apart: after looking at both, a screen may differ
// on this share of its pixels at threshold .1.
export const TOLERANCE_ECRANS = 0.04;

const dossier = resolve(process.argv[process.argv.indexOf('--dossier') + 1]);
const ecrans = JSON.parse(readFileSync(join(dossier, 'ecrans.json'), 'utf8'));
const { serveur, adresse } = await demarrerServeur(resolve(import.meta.dirname, '../../dist'));
const navigateur = await lancerNavigateur();
const echecs = [];
try {
  for (const e of ecrans) {
    const contexte = await navigateur.newContext({ viewport: { width: e.largeur, height: e.hauteur }, locale: 'fr-FR' });
    const page = await contexte.newPage();
    const erreurs = [];
    page.on('pageerror', (x) => erreurs.push(String(x)));
    page.on('console', (m) => { if (m.type() === 'error') erreurs.push(m.text()); });
    await page.goto(`${adresse}/identite/identite.html`);
    await page.evaluate(({ ecran, donnees, apres, outils }) => {
      window.OUTILS114 = !!outils;
      document.body.classList.add('opaque');
      window.G.show(ecran, donnees);
      Object.assign(window.G.state(), apres ?? {});
    }, e);
    await page.waitForFunction(() => (window.__kavroSent ?? []).some((m) => m.type === 'drawn'));
    await page.evaluate(() => document.fonts.ready);
    await page.waitForTimeout(400);
    const chromium = await page.screenshot();
    await contexte.close();
    writeFileSync(join(dossier, `chromium-${e.nom}.png`), chromium);
    const A = PNG.sync.read(readFileSync(join(dossier, e.fichier)));
    const B = PNG.sync.read(chromium);
    if (A.width !== B.width || A.height !== B.height) {
      echecs.push(`${e.nom}: sizes ${A.width}×${A.height} / ${B.width}×${B.height}`);
      continue;
    }
    const diff = new PNG({ width: A.width, height: A.height });
    const part = pixelmatch(A.data, B.data, diff.data, A.width, A.height, { threshold: 0.1 }) / (A.width * A.height);
    writeFileSync(join(dossier, `diff-${e.nom}.png`), PNG.sync.write(diff));
    console.log(`${e.nom}: ${(part * 100).toFixed(2)} % of pixels differ between WebKitGTK and Chromium${erreurs.length ? ` (Chromium errors: ${erreurs.join(' | ')})` : ''}`);
    if (part > TOLERANCE_ECRANS || erreurs.length) echecs.push(`${e.nom}: ${(part * 100).toFixed(2)} %${erreurs.length ? ' and page errors' : ''}`);
  }
} finally {
  await navigateur.close();
  serveur.close();
}
if (echecs.length) {
  console.log(`FAIL ${echecs.join('; ')}`);
  process.exit(1);
}
