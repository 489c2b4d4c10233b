// Browser checks of the trophy room's screens (Chromium): the hover card at
// the bottom edge, the colour wheel and a drag at the smallest zoom, the body
// "Enregistrer" sends, and pictures, not only markup: the forge's preview and
// the showcase's large card against the drawing kit's own drawing.
import pixelmatch from 'pixelmatch';
import { PNG } from 'pngjs';
import { couleurRoue } from '../../src/identite/forge.js';
import { optionsBlason } from '../../src/identite/identites.js';
import { imageClan } from '../../src/identite/clans.js';
import { sectionsRail } from '../../src/identite/trophees.js';
import { appliquerRegleSaison } from '../../src/identite/cadre.js';
import { surveillerPolitique } from './verifications-identite.js';

function verifier(condition, message) {
  if (!condition) throw new Error(message);
}

async function ouvrir(page, adresse, s, largeur = 1440, hauteur = 900) {
  await page.setViewportSize({ width: largeur, height: hauteur });
  await surveillerPolitique(page);
  await page.goto(`${adresse}/identite/identite.html?s=${s}&still`);
  await page.waitForFunction(() => (window.__kavroSent ?? []).some((m) => m.type === 'drawn'));
  await page.evaluate(() => document.fonts.ready);
}

// The messages the page sends from now on.
const ecouter = (page) => page.evaluate(() => {
  window.__recus = [];
  window.__kavroSend = (m) => window.__recus.push(m);
});
const recus = (page) => page.evaluate(() => window.__recus);

// The picture of an element's box on a page.
async function photo(page, selecteur) {
  const boite = await page.locator(selecteur).first().boundingBox();
  return { boite, png: PNG.sync.read(await page.screenshot({ clip: boite })) };
}

// The drawing kit's crest alone, through the capture page, on the room's background.
async function dessinDuKit(page, adresse, o, w) {
  await page.goto(`${adresse}/identite/blason.html`);
  await page.waitForFunction(() => typeof window.dessiner === 'function');
  await page.evaluate(() => {
    document.body.style.background = '#0f0d0b';
    document.styleSheets[0].insertRule('*, *::before, *::after { animation: none !important; }');
  });
  await page.evaluate(({ o, w }) => window.dessiner({ kind: 'crest', o, w, zoom: 1 }), { o, w });
  return photo(page, '#app svg.crest');
}

function comparer(a, b, nom) {
  verifier(a.width === b.width && a.height === b.height, `${nom}: sizes ${a.width}×${a.height} / ${b.width}×${b.height}`);
  const n = pixelmatch(a.data, b.data, null, a.width, a.height, { threshold: 0.1 });
  const part = n / (a.width * a.height);
  console.log(`     ${nom}: ${(part * 100).toFixed(3)} % of pixels differ from the kit's drawing`);
  verifier(part < 0.002, `${nom} differs from the kit's drawing (${(part * 100).toFixed(2)} %)`);
}

export const verifications = [
  ['trophies screen: the hover card stands under a medal, and above one at the bottom edge', async ({ page, adresse }) => {
    await ouvrir(page, adresse, 'salle');
    const medailles = page.locator('.famille .piece');
    const carte = page.locator('.survol');
    await medailles.first().hover();
    await carte.waitFor();
    await page.waitForFunction(() => getComputedStyle(document.querySelector('.survol')).visibility === 'visible');
    const m1 = await medailles.first().boundingBox();
    const c1 = await carte.boundingBox();
    verifier(c1.y >= m1.y + m1.height && c1.y - (m1.y + m1.height) < 8, `under the first medal: ${JSON.stringify([m1, c1])}`);
    verifier(await carte.getByText('Rareté').count() === 1, 'rows of the hover card');
    const derniere = medailles.last();
    await derniere.hover();
    await page.waitForFunction(() => document.querySelector('.survol')?.classList.contains('dessus'));
    const m2 = await derniere.boundingBox();
    const c2 = await carte.boundingBox();
    verifier(c2.y + c2.height <= m2.y && m2.y - (c2.y + c2.height) < 8, `above the last medal: ${JSON.stringify([m2, c2])}`);
    verifier(c2.x >= 0 && c2.x + c2.width <= 1440, 'inside the screen');
    await page.mouse.move(5, 880);
    await carte.waitFor({ state: 'detached' });
  }],

  ['forge at 1000 × 846 (zoom .72): a click on the wheel paints its colour, a long drag stops at −1 and 1', async ({ page, adresse }) => {
    await ouvrir(page, adresse, 'forge-marque', 1000, 846);
    const zoom = await page.evaluate(() => window.G.state().zoom);
    verifier(Math.abs(zoom - 0.72) < 1e-9, `zoom ${zoom}`);
    const roue = await page.locator('[data-roue]').boundingBox();
    const centre = [roue.x + roue.width / 2, roue.y + roue.height / 2];
    for (const [dx, dy] of [[0, -60], [45, 30], [-70, -10]]) {
      await page.mouse.click(centre[0] + dx * zoom, centre[1] + dy * zoom);
      const attendu = couleurRoue(dx, dy);
      const lu = await page.evaluate(() => ({ code: document.querySelector('.code').value, fond: window.G.state().draft.color1 }));
      verifier(lu.fond === attendu && lu.code === attendu.toUpperCase(), `(${dx}, ${dy}): ${JSON.stringify(lu)}, expected ${attendu}`);
    }
    // Pressed on the wheel and dragged: the colour follows the pointer.
    await page.mouse.move(centre[0], centre[1] - 80 * zoom);
    await page.mouse.down();
    await page.mouse.move(centre[0] + 80 * zoom, centre[1], { steps: 4 });
    await page.mouse.up();
    verifier(await page.evaluate(() => window.G.state().draft.color1) === couleurRoue(80, 0), 'dragged on the wheel');

    await page.evaluate(() => window.G.show('joueur', {}));
    const boite = await page.locator('[data-boite=me]').boundingBox();
    const depart = [boite.x + boite.width / 2, boite.y + boite.height / 2];
    for (const [vx, vy, x, y] of [[2000, -2000, 1, -1], [-2000, 2000, -1, 1]]) {
      await page.mouse.move(...depart);
      await page.mouse.down();
      await page.mouse.move(depart[0] + vx, depart[1] + vy, { steps: 10 });
      await page.mouse.up();
      const crop = await page.evaluate(() => window.G.state().img.me.crop);
      verifier(crop.x === x && crop.y === y, `drag to ${vx}, ${vy}: ${JSON.stringify(crop)}`);
    }
    // A short drag: the move is read in layout pixels (divided by the zoom).
    await page.mouse.move(...depart);
    await page.mouse.down();
    await page.mouse.move(depart[0] + 85 * zoom, depart[1] + 34 * zoom, { steps: 3 });
    await page.mouse.up();
    const crop = await page.evaluate(() => window.G.state().img.me.crop);
    verifier(Math.abs(crop.x - -0.5) < 0.01 && crop.y === 1, `short drag from (−1, 1) by (85, 34): ${JSON.stringify(crop)}`);
    // The saved photo re-framed: "Enregistrer" stays off, nothing to send.
    verifier(await page.getByRole('button', { name: 'Enregistrer', exact: true }).isDisabled(), 'Enregistrer stays off');
  }],

  ['forge: the preview of a draft is the kit\'s drawing of the crest "Enregistrer" sends', async ({ page, adresse }) => {
    await ouvrir(page, adresse, 'forge');
    await ecouter(page);
    // A draft made by clicks: a shape, an emblem, a pattern, a field colour.
    await page.getByRole('button', { name: 'Forme' }).click();
    await page.locator('.tuile', { hasText: 'Hexagone' }).click();
    await page.getByRole('button', { name: 'Emblème' }).first().click();
    await page.locator('.embleme[aria-label=aigle]').click();
    await page.getByRole('button', { name: 'Motif' }).click();
    await page.locator('.tuile', { hasText: 'Damier' }).click();
    await page.getByRole('button', { name: 'Couleurs' }).click();
    await page.getByRole('button', { name: /Fond/ }).click();
    await page.locator('[data-teinte="#7a1fd0"]').click();
    await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
    const corps = (await recus(page)).find((m) => m.type === 'saveCrest');
    verifier(corps && corps.clan === 'loups', JSON.stringify(await recus(page)));
    verifier(JSON.stringify(corps.crest) === JSON.stringify({
      shape: 'hex', color1: '#7a1fd0', color2: '#1d3270', color3: '#f2b544', pattern: 'damier', emblem: 'aigle', monoStyle: 1, decor: ['chaines'], metal: 'cobalt',
    }), JSON.stringify(corps.crest));
    await page.getByText('Enregistrement…').waitFor();
    await page.addStyleTag({ content: '.apercu { background: #0f0d0b !important; } .toast { display: none; }' });
    const forge = await photo(page, '[data-test=apercu-blason] svg');
    const kit = await dessinDuKit(page, adresse, optionsBlason(corps.crest, 'rare'), 300);
    comparer(forge.png, kit.png, 'forge preview');
  }],

  ['showcase: the large card\'s crest is the kit\'s drawing of its clan\'s identity', async ({ page, adresse }) => {
    await ouvrir(page, adresse, 'vitrine');
    const clan = await page.evaluate(() => window.G.state().clans.find((c) => c.seasonRank === 1));
    await page.addStyleTag({ content: '.clan .banniere, .clan .voile { display: none !important; } .clan.grande { background: #0f0d0b !important; border-color: transparent !important; }' });
    const carte = await photo(page, '.clan.grande .image svg');
    const kit = await dessinDuKit(page, adresse, imageClan(clan, ''), 170);
    comparer(carte.png, kit.png, 'showcase large card');
  }],

  ['showcase and clan page: a clan\'s name stays text; joining sends its id; the own clan opens the main page\'s', async ({ page, adresse }) => {
    await ouvrir(page, adresse, 'vitrine&host=1');
    await ecouter(page);
    await page.evaluate(() => {
      const clans = window.G.state().clans.map((c) => (c.id === 'sommets' ? { ...c, name: '<img src=x onerror=alert(1)>', entry: 'open' } : c));
      window.G.update({ clans });
    });
    const carte = page.locator('[data-clan=sommets]');
    verifier((await carte.innerText()).includes('<IMG SRC=X ONERROR=ALERT(1)>'), 'the name shown as text');
    verifier(await page.locator('img[src=x]').count() === 0, 'no image made of it');
    await page.locator('[data-clan=loups]').click();
    await carte.click();
    await page.getByRole('heading', { name: '<img src=x onerror=alert(1)>' }).waitFor();
    await page.getByRole('button', { name: 'Rejoindre' }).click();
    const types = (await recus(page)).filter((m) => m.type !== 'drawn').map((m) => JSON.stringify(m));
    verifier(JSON.stringify(types) === JSON.stringify([
      '{"type":"openMyClan","clan":"loups"}', '{"type":"openClan","clan":"sommets"}', '{"type":"join","clan":"sommets"}',
    ]), types.join(' '));
  }],

  ['a detail for a trophy the room lacks shows the room along its rail: filter, search, families', async ({ page, adresse, captures }) => {
    await ouvrir(page, adresse, 'salle');
    const room = appliquerRegleSaison(await page.evaluate(() => window.G.state().room));
    await page.evaluate(() => window.G.show('fiche', { fiche: 'pas-dans-la-salle' }));
    await page.getByRole('heading', { name: 'Salle des trophées' }).waitFor();
    await page.screenshot({ path: `${captures}/identite-rail.png` });
    const familles = () => page.locator('[data-famille]').evaluateAll((l) => l.map((e) => e.dataset.famille));
    await page.getByRole('button', { name: 'Presque', exact: true }).click();
    const presque = sectionsRail(room, 'presque').map((x) => x.famille.id);
    verifier(JSON.stringify(await familles()) === JSON.stringify(presque), `Presque: ${await familles()} / ${presque}`);
    await page.getByRole('button', { name: 'Tous', exact: true }).click();
    await page.getByRole('button', { name: 'Chercher', exact: true }).click();
    await page.getByPlaceholder('Un trophée…').fill('journées propres');
    await page.waitForFunction(() => document.querySelectorAll('[data-famille]').length === 1);
    verifier(JSON.stringify(await familles()) === '["discipline"]', `search: ${await familles()}`);
    await page.getByPlaceholder('Un trophée…').press('Escape');
    await page.getByRole('button', { name: 'Chercher', exact: true }).waitFor();
    await page.locator('nav button', { hasText: 'Secrets' }).click();
    await page.waitForFunction(() => document.querySelector('.defile').scrollTop > 0);
    verifier(await page.locator('nav button.active').innerText().then((t) => t.includes('Secrets')), 'Secrets chosen');
  }],

  ['long and right-to-left names stay inside their boxes: the forge\'s heading and row chip, the player card, the clan page', async ({ page, adresse, captures }) => {
    const dans = (interieur, exterieur, marge = 0) => interieur.x >= exterieur.x + marge - 0.5 && interieur.x + interieur.width <= exterieur.x + exterieur.width - marge + 0.5;
    const boite = (selecteur) => page.locator(selecteur).first().boundingBox();
    // The box of the text itself (a block may be wider than its words).
    const texteDe = (selecteur) => page.locator(selecteur).first().evaluate((e) => {
      const r = document.createRange();
      r.selectNodeContents(e);
      const b = r.getBoundingClientRect();
      return { x: b.x, y: b.y, width: b.width, height: b.height };
    });
    for (const [largeur, hauteur] of [[1100, 660], [1920, 1040]]) {
      await ouvrir(page, adresse, 'forge', largeur, hauteur);
      await page.evaluate(() => window.G.update({ ctx: { ...window.G.state().ctx, clanName: 'MMMMMMMMMMMMMMMMMMMMMM' } }));
      await page.locator('.ligne.moi .n', { hasText: 'MMMMMMMMMMMMMMMMMMMMMM' }).waitFor();
      const ligne = await boite('.ligne.moi');
      verifier(dans(await boite('.ligne.moi .puce'), ligne) && dans(await boite('.ligne.moi .h'), ligne), `${largeur}: the "ton clan" chip and the hours stay in their row`);
      verifier(dans(await texteDe('.apercu .nom'), await boite('.apercu'), 20), `${largeur}: the clan name keeps its margins`);
      await page.screenshot({ path: `${captures}/identite-forge-nom-long-${largeur}.png` });

      await page.evaluate(() => window.G.show('joueur', { ctx: { ...window.G.state().ctx, me: { ...window.G.state().ctx.me, name: 'Maximilienne-Charlotte de la Tour' } } }));
      await page.locator('.carte .nom', { hasText: 'Maximilienne' }).waitFor();
      const carte = await boite('.carte');
      for (const s of ['.carte .nom', '.carte .niveau']) {
        const t = await texteDe(s);
        const gauche = t.x - carte.x;
        const droite = carte.x + carte.width - (t.x + t.width);
        verifier(gauche >= 12 && Math.abs(gauche - droite) <= 2, `${largeur}: ${s} centred in the card (${gauche.toFixed(1)} / ${droite.toFixed(1)})`);
      }

      await page.evaluate(() => window.G.show('page', { clan: { ...window.G.state().clans[0], name: 'عبد الرحمن والفريق', motto: 'נעבוד קשה כל יום' } }));
      await page.getByRole('heading', { name: 'عبد الرحمن والفريق' }).waitFor();
      const image = await boite('.tete .image');
      for (const s of ['.noms h1', '.noms .devise']) {
        const t = await texteDe(s);
        verifier(t.x - (image.x + image.width) < 60, `${largeur}: ${s} written right to left stands beside the crest (${(t.x - image.x - image.width).toFixed(0)} px away)`);
      }
      await page.screenshot({ path: `${captures}/identite-page-rtl-${largeur}.png` });
    }
  }],
];
