// The lobby: full and empty, a clan's page and the player card, the clan squad and its end overlay.
import { readFile } from 'node:fs/promises';
import { apercu, avant, capture, enJournee, installerPontPrincipal, maintenant, ouSontLesMorceaux, texte, verifier } from './aide.js';

export const verifications = enJournee([
  ['main page: lobby full: counts, curve, seats, rankings, clans with shared ranks, other lobbies', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?page=salle&fige=1');
    await page.locator('[data-test=salle] [data-test=places] .place').first().waitFor();
    verifier((await texte(page, '[data-test=compteurs]')).startsWith('37 en game'), 'in-game count');
    // Svelte drops a space that opens an element: "8/ 37" once; the separator is written as text of its own.
    verifier((await page.locator('[data-test=salle] .de').first().textContent()).startsWith(' / '), 'the rank\'s separator keeps its spaces');
    verifier((await page.locator('[data-test=places] .place').count()) === 10, 'ten seats');
    verifier((await page.locator('[data-test=places] img').count()) === 0, 'a photo at a plain http address is not shown');
    verifier((await page.locator('[data-test=courbe] path').count()) === 2, 'the curve is drawn');
    // The peak's label stands on the curve drawn so far (at 14 h a 16 h peak once floated over the empty afternoon).
    const pic = await page.locator('[data-test=courbe]').evaluate((svg) => {
      const p = svg.querySelector('[data-test=pic]');
      const m = svg.querySelector('.maintenant');
      return p ? [Number(p.getAttribute('x')), m ? Number(m.getAttribute('x1')) : Infinity] : null;
    });
    verifier(pic === null || pic[0] <= pic[1], `the peak's label at x ${pic?.[0]}, now at ${pic?.[1]}`);
    await page.locator('[data-test=classement] li.moi', { hasText: 'Toi' }).waitFor();
    await page.locator('[data-test=clans-du-lobby] [data-test=clan-clan-atelier]').waitFor();
    const rangs = await page.locator('[data-test=clans-du-lobby] .rang').allInnerTexts();
    verifier(JSON.stringify(rangs) === JSON.stringify(['1', '1', '3', 'aucun', 'aucun']), `clan ranks ${rangs}`);
    verifier((await page.locator('[data-test=autres-lobbies] li').count()) === 4, 'other lobbies');
    verifier((await texte(page, '[data-test=sprint]')).includes('6 inscrits'), 'sprint registrations');
    await capture(page, captures, 'principale-salle');
    await page.locator('[data-test=sprint-inscription]').click();
    await page.locator('[data-test=sprint-inscription]', { hasText: '✓ Inscrit' }).waitFor();
  }],

  // Two names written right to left side by side read as one run: "عبد, אטלייה et toi dedans" showed "אטלייה ,عبد et toi dedans".
  ['main page: the squad card\'s list of two right-to-left names keeps its order on the QG and in the Lobby', async ({ page, adresse, captures }) => {
    const escouade = JSON.parse(await readFile(new URL('../../../src/principale/echantillons/serveur/api/squad.json', import.meta.url), 'utf8'));
    escouade.squad.members[0].name = 'عبد الله';
    escouade.squad.members[1].name = 'אטלייה כהן';
    await page.setViewportSize({ width: 1100, height: 700 });
    await installerPontPrincipal(page, { serveur: { 'GET api/squad': escouade } });
    await page.goto(adresse + '/');
    for (const [ecran, touche] of [['QG', null], ['Lobby', 'Control+3']]) {
      if (touche) await page.keyboard.press(touche);
      await page.locator('[data-test=escouade] header .k-sec', { hasText: 'toi dedans' }).waitFor();
      const x = await ouSontLesMorceaux(page, '[data-test=escouade] header .k-sec', ['عبد', 'אטלייה', 'et toi dedans']);
      avant(x, 'عبد', 'אטלייה', ecran);
      avant(x, 'אטלייה', 'et toi dedans', ecran);
      await capture(page, captures, `principale-escouade-droite-a-gauche-${ecran}`);
    }
  }],

  ['main page: lobby: a clan\'s page against the user\'s clan, a member\'s card, the live list', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?page=salle&fige=1');
    await page.locator('[data-test=clan-clan-loups]').click();
    await page.locator('[data-test=page-clan] table').waitFor();
    const t = await texte(page, '[data-test=page-clan]');
    verifier(t.includes('Face à ton clan') && t.includes('Clan ouvert : on y entre sans code.') && t.includes('1 autre membre a choisi'), t);
    verifier(t.includes('Mia <i>Chen</i>'), 'a name stays text');
    await capture(page, captures, 'principale-salle-page-clan');
    await page.locator('[data-test=page-clan] button', { hasText: 'Zoé Arnaud' }).click();
    await page.locator('[data-test=carte-joueur]', { hasText: 'Les Loups' }).waitFor();
    await capture(page, captures, 'principale-salle-carte-joueur');
    await page.keyboard.press('Escape');
    await page.locator('[data-test=carte-joueur]').waitFor({ state: 'detached' });
    await page.keyboard.press('Escape');
    await page.locator('[data-test=page-clan]').waitFor({ state: 'detached' });
    await page.locator('[data-test=classement-direct]').click();
    await page.locator('[data-test=toi-en-direct]', { hasText: 'Toi : 2 sur 37 en game, aux heures d\'aujourd\'hui' }).waitFor();
  }],

  ['main page: lobby empty: the empty texts, not ranked yet, no clan ranking', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?page=salle&etat=salle-vide&fige=1');
    await page.locator('[data-test=lobby-vide]').waitFor();
    verifier((await texte(page, '[data-test=lobby-vide]')) === 'Personne dans le lobby à cette heure. Tu l\'ouvres.', 'empty lobby text');
    verifier((await texte(page, '[data-test=classement]')).includes('PAS ENCORE CLASSÉ'), 'not ranked yet');
    verifier((await texte(page, '[data-test=sprint]')).includes('Pas d\'escouade prévue pour l\'instant.'), 'no sprint');
    await capture(page, captures, 'principale-salle-vide');
  }],

  ['main page: squad end overlay: summary, late join, "Relancer 60 min" launches, closing marks it seen', async ({ page, adresse, captures }) => {
    const fin = Math.floor(maintenant() / 1000) - 600;
    const membre = (code, name, entre, compte, champs = {}) => ({ code, name, joinedAt: fin - 3600 + entre, countedSeconds: compte, ...champs });
    await page.setViewportSize({ width: 1200, height: 760 });
    await installerPontPrincipal(page, {
      serveur: {
        'GET api/squad': { last: { id: 'fin-1', by: 'MOI00001', minutes: 60, startsAt: fin - 3600, endsAt: fin, state: 'over', joined: true, deepSessions: 1,
          members: [membre('MOI00001', 'Camille Durand', 0, 3480, { isMe: true, held: true }), membre('HUG00003', 'Hugo Bernard', 61, 2900)] } },
        'POST api/squad': { ok: true },
      },
    });
    await page.goto(adresse + '/');
    await page.locator('[data-test=fin-escouade]').waitFor();
    const t = (await texte(page, '[data-test=fin-escouade]')).replace(/\u00a0/g, ' ');
    verifier(t.includes('1 h 46 de travail compté à deux en 60 min · 1 session profonde (jusqu\'au bout)'), t);
    verifier(t.includes('de travail compté sur 60 min, entré à la 2e min'), 'late join');
    await capture(page, captures, 'principale-fin-escouade');
    await page.locator('[data-test=relancer-escouade]').click();
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'api' && a.args.methode === 'POST' && a.args.chemin === 'api/squad' && a.args.corps.minutes === 60));
    await page.locator('[data-test=fin-escouade]').waitFor({ state: 'detached' });
    const vues = await page.evaluate(() => JSON.parse(localStorage.getItem('kavro-181-escouade-vues')));
    verifier(JSON.stringify(vues) === '["fin-1"]', `seen ${vues}`);
  }],

  ['main page: clan squad card (app mode): leaving asks first, then posts the leave', async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 1200, height: 760 });
    await installerPontPrincipal(page);
    await page.goto(adresse + '/');
    await page.locator('[data-test=onglet-salle]').click();
    await page.locator('[data-test=salle] [data-test=escouade] [data-test=sortir-escouade]').click();
    await page.locator('[data-test=escouade]', { hasText: 'Sortir est définitif pour cette escouade.' }).waitFor();
    await capture(page, captures, 'principale-escouade-sortir');
    await page.locator('[data-test=escouade] button', { hasText: /^Sortir$/ }).click();
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'api' && a.args.chemin === 'api/squad-leave' && a.args.corps.squad === 'esc-7'));
  }],
  ['main page: lobby without a sprint, level 10: "Lancer la tienne" launches one and shows it', async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 1200, height: 760 });
    await installerPontPrincipal(page, {
      serveur: {
        'GET api/room': { working: 3, seats: [], todaySeats: [], lobby: { kind: 'metier', id: 'dev', room: { fr: 'développeurs' } } },
        'GET api/game/me': { level: 10, points: 2400, levelStartsAt: 2400, nextLevelAt: 2600 },
      },
    });
    await page.goto(adresse + '/');
    await page.locator('[data-test=onglet-salle]').click();
    await page.locator('[data-test=sprint]', { hasText: 'Pas d\'escouade prévue pour l\'instant.' }).waitFor();
    await page.locator('[data-test=lancer-la-tienne]').click();
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'api' && a.args.chemin === 'api/room/sprint' && a.args.corps.action === 'launch'));
    await page.locator('[data-test=sprint-inscription]').waitFor();
    await capture(page, captures, 'principale-salle-lancer-la-tienne');
  }],
]);
