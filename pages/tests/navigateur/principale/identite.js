// The trophy-room host in the main page, app mode against the fixture bridge.
import { readFile, writeFile } from 'node:fs/promises';
import { resolve } from 'node:path';
import { enJournee, installerPontPrincipal, verifier } from './aide.js';

const exemple = JSON.parse(await readFile(resolve(import.meta.dirname, '../../../src/identite/exemple.json'), 'utf8'));
const postes = (page, chemin) => page.evaluate((c) => window.__appels.filter((a) => a.cmd === 'api' && a.args.methode === 'POST' && a.args.chemin === c).map((a) => a.args.corps), chemin);

async function cadre(page, lieu) {
  const el = page.locator(`[data-test=cadre-identite-${lieu}]`);
  await el.waitFor();
  return page.frameLocator(`[data-test=cadre-identite-${lieu}]`);
}

export const verifications = enJournee([
  ['main page: trophy room: unseen trophies raise the celebration; "Ranger dans ma salle" posts seen and closes it', async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 1200, height: 760 });
    await installerPontPrincipal(page, { serveur: { 'GET api/trophy-room': exemple.unlock, 'GET api/clan/crest': exemple.crest } });
    await page.goto(adresse + '/');
    const f = await cadre(page, 'unlock');
    await f.locator('#app').getByText('Trophée débloqué').waitFor();
    await f.getByRole('heading', { name: 'Moine' }).waitFor();
    await page.screenshot({ path: `${captures}/principale-deblocage.png` });
    await page.waitForFunction(() => window.__appels.some((a) => a.args?.chemin === 'api/trophy-room/seen'));
    await f.getByRole('button', { name: 'Ranger dans ma salle' }).click();
    await page.locator('[data-test=cadre-identite-unlock]').waitFor({ state: 'detached' });
    const vus = await postes(page, 'api/trophy-room/seen');
    verifier(JSON.stringify(vus) === JSON.stringify([{ ids: ['monk'] }, { ids: ['monk'] }]), `seen posts ${JSON.stringify(vus)}`);
  }],

  ['main page: trophy room: "Partager la carte" writes the trophy\'s card alone to the clipboard and says so', async ({ page, adresse, captures }) => {
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: adresse });
    await page.setViewportSize({ width: 1200, height: 760 });
    await installerPontPrincipal(page, { serveur: { 'GET api/trophy-room': exemple.unlock } });
    await page.goto(adresse + '/');
    const f = await cadre(page, 'unlock');
    await f.getByRole('button', { name: 'Partager la carte' }).click();
    await f.getByText('Carte copiée : colle-la dans ta story ou tes messages.').waitFor({ timeout: 15000 });
    const png = await page.evaluate(async () => {
      const [element] = await navigator.clipboard.read();
      if (!element.types.includes('image/png')) return null;
      const b = await element.getType('image/png');
      // The medal's middle against the card's ground beside it, row by row.
      const image = await createImageBitmap(b);
      const toile = new OffscreenCanvas(image.width, image.height);
      const c = toile.getContext('2d');
      c.drawImage(image, 0, 0);
      const px = (x, y) => c.getImageData(x, y, 1, 1).data;
      let medaille = 0;
      for (let y = 160; y < 520; y += 20) {
        const [a, b2] = [px(image.width / 2, y), px(40, y)];
        if (Math.abs(a[0] - b2[0]) + Math.abs(a[1] - b2[1]) + Math.abs(a[2] - b2[2]) > 90) medaille += 1;
      }
      return { octets: [...new Uint8Array(await b.arrayBuffer())], taille: [image.width, image.height], medaille };
    });
    verifier(png && png.octets[0] === 0x89 && png.octets[1] === 0x50, 'a PNG on the clipboard');
    await writeFile(`${captures}/principale-carte-partagee.png`, Buffer.from(png.octets));
    verifier(png.taille.join('×') === '1080×1080', `the trophy's card alone, not the screen: ${png.taille.join('×')}`);
    verifier(png.medaille >= 9, `the medal drawn on the card (${png.medaille} rows of 18)`);
  }],

  ['main page: trophy room: a trophy\'s detail leads out by its link, Escape, Backspace, Alt+Left and the Progression tab', async ({ page, adresse }) => {
    await page.setViewportSize({ width: 1200, height: 760 });
    await installerPontPrincipal(page, { serveur: { 'GET api/trophy-room': exemple.room } });
    await page.goto(adresse + '/');
    await page.locator('[data-test=puce-profil]', { hasText: 'Camille Durand' }).waitFor();
    await page.keyboard.press('Control+5');
    const f = await cadre(page, 'season');
    // The frame element's own frame: looked up by its address, it may not have navigated there yet.
    const frame = await (await page.locator('[data-test=cadre-identite-season]').elementHandle()).contentFrame();
    const ouvrirFiche = async () => {
      await f.getByRole('button', { name: 'Toute sa fiche' }).click();
      await f.getByRole('button', { name: /^‹ Trophées · / }).waitFor();
    };
    await f.getByRole('button', { name: 'Toute sa fiche' }).waitFor({ timeout: 15000 });
    await ouvrirFiche();
    // The medal's painted picture stands beside the link, never over it.
    const dessus = await frame.evaluate(() => {
      const lien = [...document.querySelectorAll('button')].find((b) => b.textContent.startsWith('‹ Trophées'));
      const r = lien.getBoundingClientRect();
      return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === lien;
    });
    verifier(dessus, 'the back link takes the click at its centre');
    await f.getByRole('button', { name: /^‹ Trophées · / }).click();
    await frame.waitForFunction(() => window.G.state().screen === 'salle', null, { timeout: 5000 });
    for (const [touche, ou] of [['Escape', 'cadre'], ['Backspace', 'page'], ['Alt+ArrowLeft', 'page'], ['Escape', 'page']]) {
      await ouvrirFiche();
      if (ou === 'page') await page.evaluate(() => { document.activeElement?.blur(); window.focus(); });
      await page.keyboard.press(touche);
      await frame.waitForFunction(() => window.G.state().screen === 'salle', null, { timeout: 5000 })
        .catch(() => { throw new Error(`${touche} (focus in the ${ou}) left the detail open`); });
    }
    await ouvrirFiche();
    await page.locator('[data-test=onglet-week]').click();
    await page.locator('[data-test=progression]').waitFor();
  }],

  ['main page: trophy room: the season screen shows the room, a refused load shows its text with "Réessayer"', async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 1200, height: 760 });
    await installerPontPrincipal(page, { serveur: { 'GET api/trophy-room': { $refus: { erreur: 'unauthorized', statut: 401, raison: null, inconnue: false } } } });
    await page.goto(adresse + '/');
    await page.locator('[data-test=puce-profil]', { hasText: 'Camille Durand' }).waitFor();
    await page.keyboard.press('Control+5');
    const f = await cadre(page, 'season');
    await f.getByText('Ta connexion a expiré : reconnecte-toi dans Réglages, puis réessaie.').waitFor();
    await f.getByRole('button', { name: 'Réessayer' }).waitFor();
    await page.screenshot({ path: `${captures}/principale-saison-401.png` });
  }],
]);
