// The verdict overlays in preview mode: the won day on a frozen clock (the stamp, then the
// cards after 2.6 s), the lost day, the week verdict and its card, the season recap, level 10.
import { resoudre } from '../../../src/principale/echantillons/resoudre.js';
import { apercu, capture, enJournee, fixtures, installerPontPrincipal, maintenant, maintenantDeLaPage, texte, verifier } from './aide.js';

// The rows of a card grid: every row ends at the grid's right edge (a missing card once left a hole).
async function sansTrou(page, grille) {
  const trous = await page.locator(grille).evaluate((g) => {
    const droite = g.getBoundingClientRect().right;
    const rangs = new Map();
    for (const c of g.children) {
      const r = c.getBoundingClientRect();
      rangs.set(Math.round(r.top), Math.max(rangs.get(Math.round(r.top)) ?? 0, r.right));
    }
    return [...rangs.values()].filter((d) => droite - d > 2).length;
  });
  verifier(trous === 0, `${grille}: ${trous} row(s) with a hole`);
}

export const verifications = enJournee([
  ['main page: won day verdict on a frozen clock: the stamp alone, the cards 2.6 s later, the full verdict and back', async ({ page, adresse, captures }) => {
    // Time stands still: only runFor moves it.
    const t0 = new Date(2026, 2, 4, 21, 0, 0);
    await page.clock.install({ time: t0 });
    await page.clock.pauseAt(new Date(t0.getTime() + 1000));
    await apercu(page, adresse, '?ov=verdict');
    await page.locator('[data-test=tampon]').waitFor();
    // The tilted stamp stays clear of its subtitle.
    const [mot, sous] = await Promise.all([page.locator('[data-test=tampon] .mot').boundingBox(), page.locator('[data-test=tampon] p').boundingBox()]);
    verifier(mot.y + mot.height <= sous.y - 4, `the stamp ends at ${mot.y + mot.height}, its subtitle starts at ${sous.y}`);
    await capture(page, captures, 'verdict-tampon');
    await page.clock.runFor(2500);
    verifier((await page.locator('[data-test=verdict-jour]').getAttribute('data-vue')) === 'tampon', 'the cards came before 2.6 s');
    await page.clock.runFor(150);
    await page.locator('[data-test=cartes-gagnees]').waitFor();
    verifier((await texte(page, '[data-test=carte-semaine]')).includes('journées gagnées'), 'the week strip');
    await sansTrou(page, '[data-test=cartes-gagnees] .grille');
    await capture(page, captures, 'verdict-cartes');
    verifier((await texte(page, '[data-test=carte-trophee]')).toLowerCase().includes('trophée gagné · rare'), await texte(page, '[data-test=carte-trophee]'));
    await capture(page, captures, 'verdict-cartes');
    await page.locator('[data-test=tout-le-bilan]').click();
    await page.locator('[data-test=bilan-jour][data-etat=gagnée]').waitFor();
    await sansTrou(page, '[data-test=bilan-jour] .grille');
    verifier((await texte(page, '[data-test=ligne-ecart]')) === '20\u00a0min de plus que ton objectif.', await texte(page, '[data-test=ligne-ecart]'));
    await capture(page, captures, 'verdict-bilan-gagne');
    await page.locator('[data-test=revenir-cartes]').click();
    await page.locator('[data-test=cartes-gagnees]').waitFor();
  }],

  ['main page: lost day verdict: the full verdict at once, the fall of the day, Escape closes and posts seen', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?etat=verdict-perdu&ov=verdict');
    await page.locator('[data-test=bilan-jour][data-etat=perdue]').waitFor();
    await page.locator('[data-test=chute-du-jour]').waitFor();
    verifier((await texte(page, '[data-test=chute-du-jour]')).includes('YouTube, 5\u00a0min perdues.'), await texte(page, '[data-test=chute-du-jour]'));
    verifier((await texte(page, '[data-test=ligne-ecart]')).startsWith('Il te manquait 2\u00a0h\u00a010'), 'the gap');
    await capture(page, captures, 'verdict-perdu');
    await page.keyboard.press('Escape');
    await page.locator('[data-test=verdict-jour]').waitFor({ state: 'detached' });
  }],

  ['main page: week verdict, its card and the season recap', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?ov=semaine');
    await page.locator('[data-test=verdict-semaine]').waitFor();
    verifier((await page.locator('[data-test=verdict-semaine] .jours li').count()) === 8, 'seven days and the axis');
    await sansTrou(page, '[data-test=verdict-semaine] .grille');
    verifier((await texte(page, '[data-test=verdict-semaine]')).includes('Ta série de 3 semaines gagnées d\'affilée.'), 'the streak');
    await capture(page, captures, 'verdict-semaine');
    await page.locator('[data-test=partager-ma-semaine]').click();
    await page.locator('[data-test=carte-image]').waitFor();
    const boite = await page.locator('[data-test=carte-image]').boundingBox();
    verifier(Math.abs(boite.width - 380) < 1, `card ${boite.width}`);
    const telechargement = page.waitForEvent('download');
    await page.locator('[data-test=enregistrer-image]').click();
    verifier((await telechargement).suggestedFilename().match(/^Kavro-semaine-\d{4}-\d{2}-\d{2}\.png$/), 'the download name');
    await page.locator('[data-test=toast]', { hasText: 'Téléchargements' }).waitFor();
    await capture(page, captures, 'verdict-semaine-carte');
    await page.keyboard.press('Escape');
    await apercu(page, adresse, '?ov=bilan');
    await page.locator('[data-test=bilan-saison]').waitFor();
    verifier((await texte(page, '[data-test=bilan-saison]')).replaceAll('\u00a0', ' ').includes('1 204 sur 18 300 sur Kavro'), 'ranks in thousands');
    await capture(page, captures, 'verdict-bilan-saison');
  }],

  ['main page: in the app, a refused save of the week card and a refused clipboard say so and leave the card open', async ({ page, adresse }) => {
    // 11 h today: no day verdict is due; the server shows last week's verdict.
    const onze = new Date(maintenant());
    onze.setHours(11, 0, 0, 0);
    await page.clock.install({ time: onze });
    const { serveur } = await fixtures();
    const semaine = { ...serveur['GET api/week-verdict'], show: true };
    semaine.season = { ...semaine.season, show: false };
    await installerPontPrincipal(page, {
      commandes: { enregistrer_image: { $refus: 'no pictures folder' } },
      serveur: { 'GET api/week-verdict': semaine },
    });
    await page.addInitScript(() => {
      navigator.clipboard.write = () => Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError'));
    });
    await page.setViewportSize({ width: 1200, height: 760 });
    await page.goto(adresse + '/');
    await page.locator('[data-test=verdict-semaine]').waitFor();
    await page.locator('[data-test=partager-ma-semaine]').click();
    await page.locator('[data-test=enregistrer-image]').click();
    await page.locator('[data-test=toast]', { hasText: 'L\'image n\'a pas pu être enregistrée. Réessaie.' }).waitFor();
    const appel = await page.evaluate(() => window.__appels.find((a) => a.cmd === 'enregistrer_image'));
    verifier(/^Kavro-semaine-\d{4}-\d{2}-\d{2}$/.test(appel?.args?.nom) && appel.args.png.length > 1000, `the card sent to the shell: ${appel?.args?.nom}`);
    await page.locator('[data-test=carte-semaine] .btn', { hasText: 'WhatsApp' }).click();
    await page.locator('[data-test=toast]', { hasText: 'L\'image n\'a pas pu être copiée. Réessaie.' }).waitFor();
    verifier(await page.locator('[data-test=carte-image]').isVisible(), 'the card stays open');
  }],

  ['main page: level 10 and the season\'s last evening', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?ov=niveau10');
    await page.locator('[data-test=niveau10]').waitFor();
    await capture(page, captures, 'verdict-niveau10');
    // Léa's season counts this week so far: her hours as the page read them, before or after a midnight.
    const devant = async () => `Devant toi : Léa (${Math.floor(resoudre('$compte.membres.LEA00002.saison', await maintenantDeLaPage(page)) / 3600)} h)`;
    const attendus = [await devant()];
    await apercu(page, adresse, '?ov=soir');
    await page.locator('[data-test=dernier-soir]').waitFor();
    attendus.push(await devant());
    const soir = (await texte(page, '[data-test=dernier-soir]')).replace(/\u00a0/g, ' ');
    verifier(attendus.some((a) => soir.includes(a)), `the member ahead: ${soir}`);
    await capture(page, captures, 'verdict-dernier-soir');
  }],
], ['on a frozen clock', 'a refused save of the week card']);

// The moments come in the evening: from 20 h the day verdict would cover them. They run at 14 h too.
export const verificationsDesMoments = enJournee([
  ['main page: the truth of the first evening under reduced motion: counted and the rest at once; Escape closes', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?moment=soir');
    await page.locator('[data-test=verite][data-etape="2"]').waitFor();
    verifier((await page.locator('[data-test=verite-compte]').count()) === 1, 'the counted time');
    verifier((await texte(page, '[data-test=verite-action]')).length > 20, 'the action');
    await capture(page, captures, 'moment-verite-soir');
    await page.keyboard.press('Escape');
    await page.locator('[data-test=verite]').waitFor({ state: 'detached' });
  }],

  ['main page: the truth of the week steps in: desk first, counted at 900 ms, the rest at 1500 ms', async ({ page, adresse, captures }) => {
    // Time stands still: only runFor moves it, so the first step waits for the check however slow the page.
    const t0 = maintenant();
    await page.clock.install({ time: t0 });
    await page.clock.pauseAt(t0 + 1000);
    await page.emulateMedia({ reducedMotion: 'no-preference' });
    await page.goto(`${adresse}/index.html?moment=semaine`);
    await page.locator('[data-test=verite][data-etape="0"]').waitFor();
    await page.clock.runFor(950);
    await page.locator('[data-test=verite][data-etape="1"]').waitFor();
    await page.clock.runFor(600);
    await page.locator('[data-test=verite][data-etape="2"]').waitFor();
    await capture(page, captures, 'moment-verite-semaine');
  }],

  ['main page: the season start with the clan\'s last season, and the update video', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?moment=saison');
    await page.locator('[data-test=debut-saison]').waitFor();
    await capture(page, captures, 'moment-saison');
    verifier((await texte(page, '[data-test=saison-passee]')).includes('Léa Martin'), await texte(page, '[data-test=saison-passee]'));
    await apercu(page, adresse, '?moment=maj');
    await page.locator('[data-test=video-maj]').waitFor();
    await page.locator('[data-test=fermer-video]').click();
    await page.locator('[data-test=video-maj]').waitFor({ state: 'detached' });
  }],
]);
verifications.push(...verificationsDesMoments);
