// Browser checks of the trophy room and the drawing kit (Chromium).
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { GALERIE } from './dessins/galerie.js';
import { decouper, feuilles, verifierFeuilles } from './dessins/comparer.js';

function verifier(condition, message) {
  if (!condition) throw new Error(message);
}

const envoyes = (page) => page.evaluate(() => window.__kavroSent ?? []);

// Every preview screen of the samples (the value of s, and what follows it).
export const APERCUS = [
  'salle', 'trophees-salle', 'trophees-salle-2', 'trophees-salle-3', 'trophees-salle-4', 'fiche', 'trophee-fiche', 'deblocage', 'forge',
  'forge-nom', 'forge-forme', 'forge-motif', 'forge-marque', 'forge-couleurs', 'forge-decor', 'import', 'vitrine', 'page', 'joueur',
  'joueur-clan', 'saison', 'saison-seul', 'medaille', 'medaille&m=ghost', 'forge&host=1', 'xyz',
];

// Records every content-security policy violation of the page.
export const surveillerPolitique = (page) => page.addInitScript(() => {
  window.__violations = [];
  document.addEventListener('securitypolicyviolation', (e) => window.__violations.push(`${e.violatedDirective} ${e.blockedURI}`));
});

async function attendreMessage(page, type) {
  await page.waitForFunction((t) => (window.__kavroSent ?? []).some((m) => m.type === t), type, { timeout: 30000 });
}

// Draws every gallery entry through the capture page; element pictures of #app
// cut to the rectangle dessiner() gave.
export async function photographierGalerie(page, adresse) {
  await page.goto(adresse + '/identite/blason.html');
  await page.waitForFunction(() => typeof window.dessiner === 'function');
  await page.evaluate(() => {
    document.body.style.background = '#0f0d0b';
    document.styleSheets[0].insertRule('*, *::before, *::after { animation: none !important; }');
  });
  const images = [];
  for (const { nom, q } of GALERIE) {
    const { full } = await page.evaluate((q) => window.dessiner(q), q);
    const png = await page.locator('#app').screenshot();
    images.push({ nom, image: decouper(png, full) });
  }
  return images;
}

export const verificationsIdentite = [
  ...APERCUS.map((s) => [`trophy room preview ${s}`, async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 1440, height: 900 });
    await surveillerPolitique(page);
    await page.goto(`${adresse}/identite/identite.html?s=${s}&still`);
    await attendreMessage(page, 'drawn');
    const messages = await envoyes(page);
    verifier(!messages.some((m) => m.type === 'pageError' || m.type === 'late'), `${s}: ${JSON.stringify(messages)}`);
    verifier(!messages.some((m) => m.type === 'ready'), `${s}: a preview says no "ready"`);
    // Fonts and the painted medals, then the picture.
    await page.evaluate(() => document.fonts.ready);
    await page.waitForTimeout(150);
    const violations = await page.evaluate(() => window.__violations);
    verifier(!violations.length, `${s}: policy violations ${violations.join(', ')}`);
    await page.screenshot({ path: `${captures}/identite-${s.replace(/[&=]/g, '-')}.png` });
  }]),

  // The room is drawn for its own dark ground, which it paints inside a host too (its light text
  // stood on the main page's light ground); a lone medal stays see-through on the card that holds it.
  ['trophy room inside a host: no preview bar, its own ground (a medal see-through), and the close button', async ({ page, adresse }) => {
    await page.goto(`${adresse}/identite/identite.html?s=medaille&host=1`);
    await attendreMessage(page, 'drawn');
    const fondMedaille = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    verifier(fondMedaille === 'rgba(0, 0, 0, 0)', `a medal on a transparent body, got ${fondMedaille}`);
    await page.goto(`${adresse}/identite/identite.html?s=forge&host=1`);
    await attendreMessage(page, 'drawn');
    verifier(await page.locator('.pv-bar').count() === 0, 'no preview bar');
    const fond = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    verifier(fond === 'rgb(15, 13, 11)', `the room's ground, got ${fond}`);
    verifier(await page.getByRole('button', { name: 'Fermer' }).count() === 1, 'Fermer shown');
    await page.goto(`${adresse}/identite/identite.html?s=forge`);
    await attendreMessage(page, 'drawn');
    verifier(await page.locator('.pv-bar').count() === 1, 'preview bar');
    verifier(await page.getByRole('button', { name: 'Fermer' }).count() === 0, 'no Fermer outside a host');
  }],

  ['trophy room in a frame: ready waits for the host, data comes, failures show and retry', async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 1200, height: 760 });
    await page.goto(`${adresse}/identite/identite.html`);
    await page.getByText('Chargement de tes trophées…').waitFor();
    verifier(JSON.stringify(await envoyes(page)) === '[{"type":"ready"}]', 'ready queued');
    await page.evaluate(() => {
      window.__recus = [...window.__kavroSent.splice(0)];
      window.__kavroSend = (m) => window.__recus.push(m);
      window.G.fail('Ta connexion a expiré : reconnecte-toi dans Réglages, puis réessaie.');
    });
    await page.getByText('Ta connexion a expiré').waitFor();
    await page.screenshot({ path: `${captures}/identite-echec.png` });
    await page.getByRole('button', { name: 'Réessayer' }).click();
    await page.getByText('Chargement de tes trophées…').waitFor();
    await page.evaluate(() => window.G.show('salle', { room: { families: [{ id: 'f', fr: 'Famille' }], trophies: [{ id: 't', family: 'f', tier: 'rare', icon: 'lion', fr: 'Lion', earned: true }] } }));
    await page.waitForFunction(() => window.__recus.some((m) => m.type === 'drawn'));
    const recus = await page.evaluate(() => window.__recus.map((m) => m.type));
    verifier(JSON.stringify(recus) === '["ready","retry","drawn"]', `host got ${JSON.stringify(recus)}`);
  }],

  ['trophy room: a screen that throws shows its failure and reports it', async ({ page, adresse }) => {
    await page.goto(`${adresse}/identite/identite.html`);
    // The screens read any JSON the host sends without failing; a list that
    // throws when read, put in the state directly, stands for a screen's bug.
    await page.evaluate(() => {
      const piege = new Proxy([], { get(t, k) { if (k === 'filter' || k === 'find') throw new Error('x'.repeat(400)); return t[k]; } });
      window.G.state().room = { families: [{ id: 'f', fr: 'F' }], trophies: piege };
      window.G.show('salle', {});
    });
    await page.getByText('Cette page n\'a pas pu s\'afficher.').waitFor();
    const erreurs = (await envoyes(page)).filter((m) => m.type === 'pageError');
    verifier(erreurs.length === 1 && erreurs[0].screen === 'salle' && erreurs[0].message.length <= 300, JSON.stringify(erreurs));
    verifier(!(await envoyes(page)).some((m) => m.type === 'drawn'), 'a broken screen is not drawn');
  }],

  ['drawing kit gallery in Chromium matches its reference sheets', async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 900, height: 900 });
    const images = await photographierGalerie(page, adresse);
    const { echecs, rapport } = verifierFeuilles('chromium', feuilles(images), captures ?? join(tmpdir(), 'kavro-galerie'));
    for (const ligne of rapport) console.log('     ' + ligne);
    verifier(!echecs.length, echecs.join('; '));
  }],
];
