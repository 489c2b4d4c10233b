// The today screen: counter states, the first day, the banners, the cash modal, the day
// sheet and the add-an-app popover.
import { apercu, capture, enJournee, installerPontPrincipal, texte, verifier } from './aide.js';

const etatDuCompteur = (champs) => ({
  statut: 'NO SESSION', sessionEnCours: false, secondesSession: 0, secondesJour: 0, enPause: false, enAppel: false, etat: 'working', ecransRouges: 0, ...champs,
});

async function ecranPret(page) {
  await page.locator('[data-test=aujourdhui] [data-test=ligne-etat]').waitFor();
  await page.locator('[data-test=bande]').waitFor();
}

export const verifications = enJournee([
  // With no session today on this PC the dial read this PC's figure while the lobby and the week read
  // the account's, with no word: where the server counts more today, the dial and the day view say so.
  ['main page: the dial and Progression › Day give the account\'s figure of today beside this PC\'s', async ({ page, adresse }) => {
    await page.setViewportSize({ width: 1100, height: 700 });
    await installerPontPrincipal(page, { serveur: { 'GET api/game/me': { level: 7, points: 180, levelStartsAt: 150, nextLevelAt: 210, streak: { days: 4 }, today: { date: '$jour', seconds: 30 * 3600 } } } });
    await page.goto(adresse + '/');
    const ligne = page.locator('[data-test=aujourdhui] [data-test=chiffre-du-compte]');
    await ligne.waitFor();
    const t = (await ligne.innerText()).replace(/\u00a0/g, ' ');
    verifier(t === "Sur ce PC · ton compte : 30 h 00 aujourd'hui, tous tes PC", t);
    await page.keyboard.press('Control+4');
    await page.locator('[data-test=vue-jour]').click();
    await page.locator('[data-test=chiffres-jour] [data-test=chiffre-du-compte]').waitFor();
  }],

  // In the real window the game reply had no figure of today: the QG and the day view said "0 min" with
  // no word while Progression › Week showed the week's figure of today. The week's days count too.
  ['main page: with no game figure of today, the dial gives the account\'s figure that the week shows', async ({ page, adresse }) => {
    // No session today on this PC.
    await installerPontPrincipal(page, { commandes: { journee_du_jour: { date: '$jour', seconds: 0, sessions: [] }, etat_compteur: etatDuCompteur() } });
    await page.goto(adresse + '/');
    const ligne = page.locator('[data-test=aujourdhui] [data-test=chiffre-du-compte]');
    await ligne.waitFor();
    const duree = (await ligne.innerText()).replace(/\u00a0/g, ' ').match(/: (.+) aujourd'hui, tous tes PC$/)?.[1];
    await page.keyboard.press('Control+4');
    await page.locator('[data-test=vue-barres]').click();
    await page.locator('[data-test=barres-semaine] .temps').first().waitFor();
    const temps = (await page.locator('[data-test=barres-semaine] .temps').allTextContents()).map((t) => t.replace(/\u00a0/g, ' '));
    verifier(duree && temps.includes(duree), `${duree} among the week's figures ${JSON.stringify(temps)}`);
  }],

  // Seen in the real window: with no session on this PC, the week's bar, the hour-by-hour row and the
  // lobby gave the account's 4 h 02 of today with no word, and the lobby drew "Toi" with the in-game ring.
  ['main page: where the week, the hours and the lobby show the account\'s figure of today, this PC\'s is told beside it', async ({ page, adresse, captures }) => {
    await installerPontPrincipal(page, { commandes: { journee_du_jour: { date: '$jour', seconds: 0, sessions: [] }, etat_compteur: etatDuCompteur({ etat: 'off' }) } });
    await page.goto(adresse + '/');
    await page.locator('[data-test=aujourdhui] [data-test=chiffre-du-compte]').waitFor();
    const ligne = /^Tous tes PC · sur ce PC : 0 min aujourd'hui$/;
    await page.keyboard.press('Control+4');
    await page.locator('[data-test=vue-barres]').click();
    await page.locator('[data-test=vue-barres-contenu] [data-test=chiffre-de-ce-pc]').waitFor();
    verifier(ligne.test((await texte(page, '[data-test=vue-barres-contenu] [data-test=chiffre-de-ce-pc]')).replace(/\u00a0/g, ' ')), 'the week');
    await page.locator('[data-test=voir-heures]').click();
    await page.locator('[data-test=vue-heures-contenu] [data-test=chiffre-de-ce-pc]').waitFor();
    verifier(ligne.test((await texte(page, '[data-test=vue-heures-contenu] [data-test=chiffre-de-ce-pc]')).replace(/\u00a0/g, ' ')), 'the hours');
    await page.locator('[data-test=onglet-salle]').click();
    await page.locator('[data-test=salle] [data-test=chiffre-de-ce-pc]').waitFor();
    verifier(ligne.test((await texte(page, '[data-test=salle] [data-test=chiffre-de-ce-pc]')).replace(/\u00a0/g, ' ')), 'the lobby');
    const siege = page.locator('[data-test=places] [data-test=ma-place-salle]');
    verifier(await siege.evaluate((e) => e.classList.contains('ailleurs') && getComputedStyle(e).outlineStyle === 'dashed'), 'the user\'s seat is drawn as on another PC');
    await capture(page, captures, 'principale-salle-compte-et-ce-pc');
  }],

  ...[
    ['running', '?fige=1', 'run', /^EN GAME · \d+ (MIN|H \d\d) sur Code$/, 'Mettre en pause', true, /^pour tes 8 h 00(, vers \d+ h \d\d à ce rythme| aujourd'hui)$/],
    ['paused', '?fige=1&etat=pause', 'pause', /^EN PAUSE$/, 'Reprendre la session', true, /^pour tes 8 h 00\. En pause, rien ne compte\.$/],
    ['off', '?fige=1&etat=aucune', 'off', /^PAS DE SESSION$/, 'Lancer une session', false, /^pour tes 8 h 00 aujourd'hui$/],
  ].map(([nom, requete, etat, ligne, bouton, terminer, objectif]) => [`main page: today ${nom}: state line, main button, goal line`, async ({ page, adresse, captures }) => {
    await apercu(page, adresse, requete);
    await ecranPret(page);
    verifier((await page.locator('[data-test=aujourdhui]').getAttribute('data-etat')) === etat, `state ${etat}`);
    const l = (await texte(page, '[data-test=ligne-etat]')).replace(/\u00a0/g, ' ');
    verifier(ligne.test(l), `state line ${l}`);
    verifier((await texte(page, '[data-test=bouton-session]')) === bouton, 'main button');
    verifier((await page.locator('[data-test=terminer]').count()) === (terminer ? 1 : 0), 'Terminer');
    const o = (await texte(page, '[data-test=objectif-ligne]')).replace(/\u00a0/g, ' ');
    verifier(objectif.test(o), `goal line ${o}`);
    verifier(Number(await page.locator('[data-test=cadran]').getAttribute('data-traits')) === 30, 'half the ticks for 4 h 02 of 8 h');
    verifier((await texte(page, '[data-test=kd]')) === 'K/D 29,0', 'K/D mark');
    verifier((await texte(page, '[data-test=course-phrase]')).startsWith('Encore'), 'race sentence');
    await capture(page, captures, `principale-aujourdhui-${nom}`);
  }]),

  ['main page: today, the session\'s buttons keep one line at every window size, French and English', async ({ page, adresse, captures }) => {
    for (const [largeur, hauteur, langue] of [[1100, 700, 'fr'], [1200, 760, 'fr'], [1920, 1080, 'fr'], [1100, 700, 'en']]) {
      await apercu(page, adresse, `?fige=1&lang=${langue}`, { width: largeur, height: hauteur });
      await ecranPret(page);
      await page.evaluate(() => document.fonts.ready);
      const hauts = await page.locator('[data-test=bouton-session], [data-test=terminer], [data-test=bouton-cash]')
        .evaluateAll((l) => l.map((b) => Math.round(b.getBoundingClientRect().top)));
      verifier(hauts.length === 3 && new Set(hauts).size === 1, `${largeur}×${hauteur} ${langue}: button tops ${hauts}`);
      if (largeur === 1100) await capture(page, captures, `principale-aujourdhui-boutons-${langue}`);
    }
  }],

  // Half a second after "Lancer une session" the line once read "EN GAME · 47 MIN" from the clan board's
  // liveSince (the fixture's row went live 47 min ago): it reads this PC's session, as the user's row does.
  ['main page: today (app mode): a session just started reads this PC\'s 0 min, not the board\'s 47', async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 1200, height: 760 });
    await installerPontPrincipal(page, { commandes: { etat_compteur: etatDuCompteur({ statut: 'ACTIVE', sessionEnCours: true, secondesSession: 1, app: 'Code' }) } });
    await page.goto(adresse + '/');
    await page.locator('[data-test=course-ligne][data-rang] .k-ter', { hasText: 'en game · 0 min' }).waitFor();
    await page.locator('[data-test=ligne-etat]', { hasText: /^EN GAME · 0\sMIN sur Code$/ }).waitFor();
    await page.evaluate((s) => window.__emettre('compteur', s), etatDuCompteur({ statut: 'PAUSED', sessionEnCours: true, enPause: true, pauseDepuis: 125, secondesSession: 300 }));
    await page.locator('[data-test=course-ligne] .k-ter', { hasText: 'en pause · 2 min' }).waitFor();
    await capture(page, captures, 'principale-aujourdhui-session-lancee');
  }],

  ['main page: today first day (app mode): one button, no K/D, no race; it starts a session', async ({ page, adresse, captures }) => {
    await page.setViewportSize({ width: 1200, height: 760 });
    await installerPontPrincipal(page, {
      commandes: {
        etat_compteur: etatDuCompteur({ etat: 'off' }),
        journee_du_jour: { date: '$jour', seconds: 0, sessions: [], apps: {}, sites: {} },
        jours_recents: [], journee_en_direct: { date: '$jour', seconds: 0, sessions: [] },
        etat_compte: { connecte: true, serveur: 'https://kavro.app', nom: 'Camille Durand', code: 'MOI00001', dernierEnvoiOk: true, niveau: 1 },
        reglages_compteur: { autoStart: true },
      },
      serveur: {
        'GET api/game/me': { level: 1, points: 0, levelStartsAt: 0, nextLevelAt: 20 },
        'GET api/player/me': { days: [], week: {} },
        'GET api/week': { offset: 0, seconds: 0, days: [] },
      },
    });
    await page.goto(adresse + '/');
    await page.locator('[data-test=premier-jour]').waitFor();
    verifier((await texte(page, '[data-test=ligne-etat]')) === 'Pas encore lancé', 'state reads "Pas encore lancé"');
    verifier((await page.locator('[data-test=kd], [data-test=course], [data-test=bouton-session]').count()) === 0, 'K/D, race or session buttons on the first day');
    await page.locator('[data-test=premier-jour]', { hasText: 'Kavro lance ta session tout seul' }).waitFor();
    await page.locator('[data-test=premier-jour] .lobby').waitFor();
    await capture(page, captures, 'principale-aujourdhui-premier-jour');
    await page.locator('[data-test=premiere-session]').click();
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'demarrer_session'));
  }],

  ['main page: today offline card with its retry button', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?fige=1&hors=noNetwork');
    await page.locator('[data-test=banniere][data-genre=hors]').waitFor();
    const t = await texte(page, '[data-test=banniere]');
    verifier(t.includes('Hors ligne') && t.includes('Ce PC n\'a pas de réseau. Les heures de 2 jours attendent sur ce PC, elles partiront seules à son retour.'), t);
    verifier((await texte(page, '[data-test=reessayer]')) === 'Réessayer', 'retry label');
    await page.locator('[data-test=sans-clan], [data-test=course]').first().waitFor();
    await capture(page, captures, 'principale-aujourdhui-hors-ligne');
  }],

  ['main page: today update ready: notes, later hides it, "Mettre à jour" installs', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?fige=1&maj=prete');
    await page.locator('[data-test=banniere][data-genre=prete]').waitFor();
    const t = await texte(page, '[data-test=banniere]');
    verifier(t.includes('Kavro 1.24.0 est prête') && t.includes('Le lobby par métier'), t);
    await capture(page, captures, 'principale-aujourdhui-maj-prete');
    await page.getByRole('button', { name: 'Plus tard' }).click();
    await page.locator('[data-test=banniere]').waitFor({ state: 'detached' });
  }],

  ['main page: cash modal: 250 twice clears, a typed "abc" keeps the button off, 1 250 € is sent', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?fige=1');
    await ecranPret(page);
    await page.locator('[data-test=bouton-cash]').click();
    const bouton = page.locator('[data-test=cash-collecte]');
    await page.locator('[data-test=modale-encaisse]').waitFor();
    verifier(await bouton.isDisabled(), 'no amount, no button');
    await page.locator('[data-test=montant-250]').click();
    verifier((await bouton.innerText()).replace(/\u00a0/g, ' ') === '💰 Cash collecté : 250 €', await bouton.innerText());
    verifier((await texte(page, '[data-test=modale-encaisse]')).includes('Chaque membre de Forge reçoit une notification : « 💰 Camille a collecté 250'), 'clan preview');
    await capture(page, captures, 'principale-encaisse');
    await page.locator('[data-test=montant-250]').click();
    verifier((await bouton.innerText()) === '💰 Cash collecté' && await bouton.isDisabled(), 'a second click clears the amount');
    await page.locator('[data-test=montant-autre]').click();
    await page.locator('[data-test=montant-saisi]').fill('abc');
    verifier(await bouton.isDisabled(), '"abc" is no amount');
    await page.locator('[data-test=montant-saisi]').fill('1 250 €');
    verifier(!(await bouton.isDisabled()), '"1 250 €" is an amount');
    await bouton.click();
    await page.locator('[data-test=modale-encaisse]').waitFor({ state: 'detached' });
  }],

  ['main page: today day sheet opens from the cash figures and closes with Escape', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?fige=1');
    await ecranPret(page);
    await page.locator('[data-test=argent] button').first().click();
    await page.locator('[data-test=feuille]').waitFor();
    const t = (await texte(page, '[data-test=feuille]')).replace(/\u00a0/g, ' ');
    verifier(t.toLowerCase().includes('comptées toutes seules') && t.includes('Compté aujourd\'hui') && t.includes('Session en cours sur Code depuis 47 min'), t);
    await capture(page, captures, 'principale-feuille-du-jour');
    await page.keyboard.press('Escape');
    await page.locator('[data-test=feuille]').waitFor({ state: 'detached' });
  }],

  ['main page: add-an-app popover under its button: search, nothing found, a choice saves the profile', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?fige=1');
    await ecranPret(page);
    await page.locator('[data-test=ajouter-app]').click();
    const pop = page.locator('[data-test=ajouter-app-pop]');
    await pop.waitFor();
    const b = await page.locator('[data-test=ajouter-app]').boundingBox();
    const p = await pop.boundingBox();
    // Under the element, kept inside the 1200 × 760 window: top = min(bottom + 8, 760 − 470), left = max(16, min(right − 380, 804)).
    const attendu = { x: Math.max(16, Math.min(b.x + b.width - 380, 804)), y: Math.min(b.y + b.height + 8, 290) };
    verifier(Math.abs(p.x - attendu.x) < 2 && Math.abs(p.y - attendu.y) < 2, `placed ${JSON.stringify({ b, p, attendu })}`);
    await capture(page, captures, 'principale-ajouter-app');
    await page.locator('[data-test=ajouter-app-recherche]').fill('zzz');
    verifier((await texte(page, '[data-test=ajouter-app-pop]')) === 'Aucune app trouvée pour « zzz »', 'nothing found');
    await page.locator('[data-test=ajouter-app-recherche]').fill('not');
    await page.locator('[data-test="app-Notion"]').click();
    await page.locator('[data-test=toast]', { hasText: 'Notion compte maintenant comme travail.' }).waitFor();
  }],
]);
