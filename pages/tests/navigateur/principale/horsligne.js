// Offline, a screen that had figures keeps them, marked with their age: the page is first seen
// online (its copies written), then again with a server that never answers (serveur=muet).
import { apercu, capture, enJournee, texte, verifier } from './aide.js';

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
    await apercu(page, adresse, `?page=salle${HORS}`);
    await page.locator('[data-test=salle-hors]').waitFor();
    verifier((await texte(page, '[data-test=salle-hors]')).startsWith('Le lobby a besoin du réseau'), 'the lobby says it needs the network');
    await capture(page, captures, 'principale-hors-ligne-salle');
  }],
]);
