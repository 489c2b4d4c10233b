// Offline, a screen that had figures keeps them, marked with their age: the page is first seen
// online (its copies written), then again with a server that never answers (serveur=muet).
import { apercu, capture, enJournee, installerPontPrincipal, texte, verifier } from './aide.js';

const HORS = '&hors=noNetwork&serveur=muet';

async function vue(page, nom) {
  await page.locator(`[data-test=vue-${nom}]`).click();
  await page.locator(`[data-test=progression][data-vue=${nom}]`).waitFor();
}

export const verifications = enJournee([
  ['main page: offline, the month, the weeks, the settings and the level keep their figures with their age', async ({ page, adresse, captures }) => {
    // Online: the month, this week and the one before, the settings.
    await apercu(page, adresse, '?page=week');
    await vue(page, 'mois');
    await page.locator('[data-test=total-mois]').waitFor();
    const total = await texte(page, '[data-test=total-mois]');
    await vue(page, 'barres');
    await page.locator('[data-test=total-semaine]').waitFor();
    await page.locator('[data-test=semaine-avant]').click();
    await page.locator('[data-test=semaine-apres]:not([disabled])').waitFor();
    await page.locator('[data-test=total-semaine]').waitFor();
    const titreAvant = await texte(page, '[data-test=titre-semaine]');
    await apercu(page, adresse, '?page=settings:privacy');
    await page.locator('[data-test=reglages][data-lu="1"]').waitFor();

    // Offline.
    await apercu(page, adresse, `?page=week${HORS}`);
    await vue(page, 'mois');
    await page.locator('[data-test=total-mois]').waitFor();
    verifier((await texte(page, '[data-test=total-mois]')) === total, 'the month\'s total');
    verifier((await texte(page, '[data-test=garde]')).startsWith('Hors ligne · chiffres au dernier passage'), 'the month\'s age');
    await vue(page, 'barres');
    await page.locator('[data-test=total-semaine]').waitFor();
    await page.locator('[data-test=garde]').waitFor();
    await page.locator('[data-test=semaine-avant]').click();
    await page.locator('[data-test=semaine-apres]:not([disabled])').waitFor();
    await page.locator('[data-test=total-semaine]').waitFor();
    verifier((await texte(page, '[data-test=titre-semaine]')) === titreAvant && titreAvant.includes(' AU '), `the earlier week's title: ${titreAvant}`);
    await page.locator('[data-test=garde]').waitFor();
    await capture(page, captures, 'principale-hors-ligne-semaine-avant');
    // Two weeks back was never read: its dates still title it.
    await page.locator('[data-test=semaine-avant]').click();
    await page.locator('[data-test=semaine-attente]').waitFor();
    verifier((await texte(page, '[data-test=titre-semaine]')).includes(' AU '), 'the title of a week never read');
    verifier((await texte(page, '[data-test=puce-profil]')).includes('NIV. 7'), 'the level chip');

    await apercu(page, adresse, `?page=settings:privacy${HORS}`);
    await page.locator('[data-test=reglages][data-lu="1"]').waitFor();
    verifier((await texte(page, '[data-test=garde]')).startsWith('Hors ligne · réglages au dernier passage'), 'the settings\' age');
    verifier((await texte(page, '[data-test=contenu-clan]')).includes('Page publique'), 'the rows outside the clan');
    await capture(page, captures, 'principale-hors-ligne-reglages');
  }],

  ['main page: offline with nothing kept, the month\'s clan card and the lobby say they need the server, never a wrong figure', async ({ page, adresse, captures }) => {
    // Online first on the records alone: the statistics are kept, the month never read.
    await apercu(page, adresse, '?page=week');
    await vue(page, 'records');
    await page.waitForFunction(() => Object.keys(localStorage).some((k) => k.endsWith('.statistiques')));
    await apercu(page, adresse, `?page=week${HORS}`);
    await vue(page, 'mois');
    await page.locator('[data-test=amis-sans-chiffres]').waitFor();
    verifier((await texte(page, '[data-test=amis-sans-chiffres]')) === 'Le mois de ton clan s’affiche dès que le serveur répond.', 'the clan card says it has no figures');
    const mois = await texte(page, '[data-test=vue-mois-contenu]');
    verifier(!/seul dans ton clan|un pote/.test(mois), `no "alone" card for a clan whose month was never read: ${mois}`);
    await capture(page, captures, 'principale-hors-ligne-mois-jamais-lu');
    // The start-up read the lobby and kept it: with it forgotten, nothing of the lobby is kept.
    await page.evaluate(() => Object.keys(localStorage).filter((k) => /\.(salle|autour)$/.test(k)).forEach((k) => localStorage.removeItem(k)));
    await apercu(page, adresse, `?page=salle${HORS}`);
    await page.locator('[data-test=salle-hors]').waitFor();
    verifier((await texte(page, '[data-test=salle-hors]')).startsWith('Le lobby a besoin du réseau'), 'the lobby says it needs the network');
    await capture(page, captures, 'principale-hors-ligne-salle');
  }],

  ['main page: offline before any read, the QG, the clan and the lobby show no figure they do not have', async ({ page, adresse, captures }) => {
    // A fresh page whose server never answered: no copy, no flags, no level.
    await apercu(page, adresse, `?page=today${HORS}`);
    await page.locator('[data-test=trophees-sans-chiffres]').waitFor();
    const qg = await texte(page, '[data-test=aujourdhui]');
    // (Preview's today model still has a level offline; the real window's level is checked end to end.)
    for (const faux of ['Ta première journée commence', 'Pas encore de série', '0 sur 76']) verifier(!qg.includes(faux), `the QG says "${faux}": ${qg}`);
    verifier((await texte(page, '[data-test=serie-sans-chiffres]')) === 'Ta série s’affiche dès que le serveur répond.', 'the streak says it has none');
    verifier((await texte(page, '[data-test=course-sans-chiffres]')) === 'La course de ton clan s’affiche dès que le serveur répond.', 'the race says it has none');
    verifier(await page.locator('[data-test=course-ligne]').count() === 0, 'no race rows');
    await capture(page, captures, 'principale-hors-ligne-qg-jamais-lu');
    // The Lobby tab stays, and its screen says it needs the network.
    await page.locator('[data-test=onglet-salle]').click();
    await page.locator('[data-test=salle-hors]').waitFor();
    await page.locator('[data-test=onglet-clan]').click();
    await page.locator('[data-test=tableau-sans-chiffres]').waitFor();
    verifier((await texte(page, '[data-test=tableau-sans-chiffres]')) === 'Le tableau de ton clan s’affiche dès que le serveur répond.', 'the board says it has none');
    verifier(await page.locator('[data-test=total-clan]').count() === 0, 'no clan total');
    // The member count the core kept with its clan list, never the one of an empty board.
    verifier(!(await texte(page, '[data-test=faits-clan]')).includes('1 membre'), 'no count of one member');
    verifier(await page.locator('[data-test=ligne-membre]').count() === 0, 'no board rows');
    await capture(page, captures, 'principale-hors-ligne-clan-jamais-lu');
  }],

  // In the real window: this PC has counted nothing today, the account 4 h 02 (the clan board's),
  // the game read has no figure of today; the cash of the day and the clan's own look never answer.
  ['main page: reads that failed invent nothing (the cash, the clan\'s entry mode); the race and the Clan tab give one rank for today', async ({ page, adresse, captures }) => {
    const refus = { $refus: { erreur: 'Could not connect to server', statut: null } };
    await installerPontPrincipal(page, {
      commandes: {
        journee_du_jour: { date: '$jour', seconds: 0, sessions: [] },
        etat_compteur: { statut: 'NO SESSION', sessionEnCours: false, secondesSession: 0, secondesJour: 0, enPause: false, enAppel: false, etat: 'working', ecransRouges: 0 },
      },
      serveur: { 'GET api/money': refus, 'GET api/clan/look': refus },
    });
    for (const [lang, theme, sansArgent] of [['fr', 'dark', 'Ton cash du jour s’affiche dès que le serveur répond.'], ['en', 'light', 'Your cash of the day shows as soon as the server answers.']]) {
      await page.setViewportSize({ width: 1200, height: 760 });
      await page.emulateMedia({ reducedMotion: 'reduce', colorScheme: theme });
      await page.goto(`${adresse}/?lang=${lang}`);
      // Loading first, then what it says once its read has failed.
      await page.locator('[data-test=argent-sans-chiffres]', { hasText: sansArgent }).waitFor();
      verifier(await page.locator('[data-test=argent-titre]').count() === 0, `no cash figure (${lang})`);
      // The race ranks the user by the account's figure of today, as the Clan tab does.
      await page.locator('[data-test=course-ligne].moi').waitFor();
      const rangCourse = Number(await page.locator('[data-test=course-ligne].moi').getAttribute('data-rang'));
      await capture(page, captures, `principale-lectures-coupees-qg-${lang}-${theme}`);
      await page.locator('[data-test=onglet-clan]').click();
      await page.locator('[data-test=tableau] [role=tab]').first().click();
      await page.locator('[data-test=ligne-membre]').first().waitFor();
      const lignes = await page.locator('[data-test=ligne-membre]').evaluateAll((ls) => ls.map((l) => l.classList.contains('moi')));
      const rangClan = lignes.indexOf(true) + 1;
      verifier(rangCourse === 2 && rangClan === 2, `one rank for today: the race ${rangCourse}, the Clan tab ${rangClan}`);
      // Without the clan's own look, no entry mode is told.
      const faits = await texte(page, '[data-test=faits-clan]');
      verifier(!/Sur invitation|Sur candidature|By invitation|By application/.test(faits), `no made-up entry mode: ${faits}`);
      await capture(page, captures, `principale-lectures-coupees-clan-${lang}-${theme}`);
    }
  }],

  ['main page: the lobby offline after a read keeps its figures with their age, and still ranks the user', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?page=salle');
    await page.locator('[data-test=classe-semaine]').waitFor();
    const place = await texte(page, '[data-test=ma-place]');
    await apercu(page, adresse, `?page=salle${HORS}`);
    await page.locator('[data-test=salle] [data-test=garde]').waitFor();
    verifier((await texte(page, '[data-test=salle] [data-test=garde]')).startsWith('Hors ligne · chiffres au dernier passage'), 'the lobby\'s age');
    verifier((await texte(page, '[data-test=ma-place]')) === place, 'the place kept');
    const classement = await texte(page, '[data-test=classement]');
    verifier(!classement.includes('PAS ENCORE CLASSÉ') && classement.includes('Comptées par Kavro cette semaine'), `the ranking still ranks the user: ${classement}`);
    await capture(page, captures, 'principale-hors-ligne-salle-gardee');
  }],
]);
