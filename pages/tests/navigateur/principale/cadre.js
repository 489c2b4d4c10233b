// The main page's frame: tabs, zoom, overlays, offline banner, routing, window buttons.
import { apercu, capture, enJournee, installerPontPrincipal, texte, verifier } from './aide.js';

const onglets = (page) => page.locator('[data-test^=onglet-]').allInnerTexts();

export const verifications = enJournee([
  ['main page: frame preview: tabs, profile chip, today placeholder with the counter', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?fige=1');
    await page.locator('[data-test=puce-profil]', { hasText: 'Camille Durand' }).waitFor();
    verifier(JSON.stringify(await onglets(page)) === JSON.stringify(['QG', 'CLAN', 'LOBBY', 'PROGRESSION']), `tabs ${await onglets(page)}`);
    verifier((await texte(page, '[data-test=puce-profil]')).includes('NIV. 7'), 'the level shows');
    verifier((await page.locator('[data-test=onglet-today]').getAttribute('aria-current')) === 'page', 'QG is marked');
    await capture(page, captures, 'principale-cadre');
  }],

  // A right-to-left name is cut at its own end (its ellipsis once sat on the wrong side); a name
  // typed with markup shows as text, with initials taken without its tags.
  ...[['مريم عبد الرحمن الشريف الهاشمي', 'rtl', 'مع'], ['<b>Sam</b> <img src=x onerror=1>Lee', 'ltr', 'SL']].map(([nom, sens, ini]) => [`main page: profile chip with the name ${nom}`, async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 1200, height: 760 });
    const { fixtures } = await import('./aide.js');
    const f = await fixtures();
    await installerPontPrincipal(page, { commandes: { etat_compte: { ...f.commandes.etat_compte, dernierOkA: null, nom } } });
    await page.goto(adresse + '/');
    const puce = page.locator('[data-test=puce-profil]');
    await puce.locator('.nom', { hasText: nom.slice(0, 3) }).waitFor();
    verifier((await puce.locator('.nom').evaluate((e) => getComputedStyle(e).direction)) === sens, `the name's direction`);
    verifier((await puce.locator('.nom').innerText()) === nom, 'the name as text');
    verifier((await puce.locator('.avatar').innerText()) === ini, `initials ${await puce.locator('.avatar').innerText()}`);
    verifier((await page.locator('[data-test=barre-titre] img').count()) === 0, 'no markup became an element');
    await capture(page, captures, `principale-puce-${sens}`);
  }]),

  ['main page: room off: no Lobby tab, Ctrl+3 opens Progression, Ctrl+5 nothing', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?etat=sans-salle');
    await page.locator('[data-test=puce-profil]', { hasText: 'Camille' }).waitFor();
    verifier(JSON.stringify(await onglets(page)) === JSON.stringify(['QG', 'CLAN', 'PROGRESSION']), `tabs ${await onglets(page)}`);
    await page.keyboard.press('Control+3');
    await page.locator('[data-test=cadre][data-ecran=week]').waitFor();
    await page.keyboard.press('Control+4');
    await page.locator('[data-test=cadre][data-ecran=season]').waitFor();
    verifier((await page.locator('[data-test=onglet-week]').getAttribute('aria-current')) === 'page', 'Progression stays marked on the season');
    await page.keyboard.press('Control+5');
    await page.waitForTimeout(100);
    verifier((await page.locator('[data-test=cadre]').getAttribute('data-ecran')) === 'season', 'Ctrl+5 changed the screen');
    await capture(page, captures, 'principale-sans-salle');
  }],

  ['main page: forced update above an open verdict; Ctrl+1 and page names are ignored', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?page=clan&ov=verdict&maj=forcee');
    await page.locator('[data-test=maj-forcee]').waitFor();
    await page.locator('[data-test=superposition-verdict]').waitFor();
    const ordre = await page.evaluate(() => [...document.querySelectorAll('[data-test^=superposition-]')].map((e) => e.dataset.test));
    verifier(ordre.indexOf('superposition-verdict') < ordre.indexOf('superposition-maj-forcee'), `order ${ordre}`);
    verifier((await texte(page, '[data-test=maj-forcee]')).includes('Tu as la 1.23.1. Il faut au moins la 1.24.0.'), 'versions shown');
    await page.keyboard.press('Control+1');
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('kavro-ouvrir', { detail: 'settings' })));
    await page.waitForTimeout(100);
    verifier((await page.locator('[data-test=cadre]').getAttribute('data-ecran')) === 'clan', 'the screen changed under the forced update');
    await capture(page, captures, 'principale-maj-forcee');
  }],

  ['main page: forced update after a failed try shows the download links', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?maj=echec');
    await page.locator('[data-test=maj-echec]').waitFor();
    verifier((await texte(page, '[data-test=maj-echec]')).includes('Ouvre le fichier et suis les étapes'), 'failure text');
    await capture(page, captures, 'principale-maj-echec');
  }],

  ['main page: offline banner on Lobby (noNetwork text for an unreachable core without network), not on QG', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?hors=noNetwork');
    await page.locator('[data-test=aujourdhui]').waitFor();
    verifier((await page.locator('[data-test=bandeau-hors-ligne]').count()) === 0, 'a banner on QG');
    await page.locator('[data-test=onglet-salle]').click();
    const t = await texte(page, '[data-test=bandeau-hors-ligne]');
    verifier(t === 'Hors ligne. Tes heures sont gardées, elles partiront au retour du réseau.', t);
    await capture(page, captures, 'principale-hors-ligne-lobby');
  }],

  ...[[1100, 700], [2400, 1520]].map(([l, h]) => [`main page: zoom at ${l}×${h}`, async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?fige=1', { width: l, height: h });
    const z = await page.locator('[data-test=cadre]').evaluate((e) => Number(getComputedStyle(e).zoom));
    verifier(Math.abs(z - Math.min(l / 1200, h / 760)) < 0.001, `zoom ${z}`);
    const boite = await page.locator('[data-test=cadre]').boundingBox();
    verifier(Math.abs(boite.width - l) <= 1 && Math.abs(boite.height - h) <= 1, `frame ${JSON.stringify(boite)}`);
    await capture(page, captures, `principale-zoom-${l}x${h}`);
  }]),

  ['main page: app mode: start-up reads the config as linux, counter events reach today, start/stop, window buttons', async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 1200, height: 760 });
    await installerPontPrincipal(page, { commandes: { etat_compteur: { statut: 'NO SESSION', sessionEnCours: false, secondesJour: 0 } } });
    await page.goto(adresse + '/');
    await page.locator('[data-test=puce-profil]', { hasText: 'Camille Durand' }).waitFor();
    const config = await page.evaluate(() => window.__appels.find((a) => a.cmd === 'api' && a.args.chemin === 'api/app-config').args);
    verifier(config.corps.platform === 'linux' && config.public === true, `config ${JSON.stringify(config)}`);
    await page.evaluate(() => window.__emettre('compteur', { statut: 'ACTIVE', sessionEnCours: true, secondesJour: 61, secondesSession: 61 }));
    await page.locator('[data-test=ligne-etat]', { hasText: 'EN GAME' }).waitFor();
    await page.locator('[data-test=terminer]').click();
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'arreter_session'));
    for (const b of ['reduire', 'agrandir', 'fermer']) await page.locator(`[data-test=${b}]`).click();
    const ops = await page.evaluate(() => window.__fenetre);
    verifier(['minimize', 'toggleMaximize', 'hide'].every((o) => ops.includes(o)), `window operations ${ops}`);
    verifier((await page.locator('[data-test=barre-titre]').getAttribute('data-kavro-glisser')) !== null, 'the title bar is a drag region');
    await capture(page, captures, 'principale-app');
  }],

  ['main page: app mode: "ouvrir-page" routes settings:privacy, is ignored during the arrival', async ({ page, adresse }) => {
    await installerPontPrincipal(page);
    await page.goto(adresse + '/');
    await page.locator('[data-test=puce-profil]', { hasText: 'Camille' }).waitFor();
    await page.evaluate(() => window.__emettre('ouvrir-page', 'settings:privacy'));
    await page.locator('[data-test=cadre][data-ecran=set]').waitFor();
    await page.evaluate(() => window.__emettre('ouvrir-page', 'stats'));
    await page.locator('[data-test=cadre][data-ecran=week]').waitFor();
  }],
]);

verifications.push(['main page: crests and medals through the drawing bridge; hostile values draw a plain crest, no markup gets through', async ({ page, adresse, captures }) => {
  await apercu(page, adresse, '?page=blasons&fige=1');
  await page.locator('[data-test=blasons]').waitFor();
  const dessins = await page.locator('[data-test=blasons] svg.art162').count();
  verifier(dessins === 8, `drawings ${dessins}`);
  const fuites = await page.evaluate(() => document.querySelectorAll('[data-test=blasons] script, [data-test=blasons] img, [data-test=blasons] [onerror], [data-test=blasons] [onload], [data-test=blasons] foreignObject').length);
  verifier(fuites === 0, `hostile markup: ${fuites}`);
  const refs = await page.evaluate(() => [...document.querySelectorAll('[data-test=blasons] use')].map((u) => u.getAttribute('href') ?? u.getAttribute('xlink:href')));
  verifier(refs.every((r) => r === null || r.startsWith('#')), `use refs ${refs}`);
  await capture(page, captures, 'principale-blasons');
}]);
