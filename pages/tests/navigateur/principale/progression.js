// The progression screens in preview mode (the fixtures): each view drawn, with its figures.
import { apercu, capture, enJournee, installerPontPrincipal, texte, verifier } from './aide.js';
import { momentDeLaPage } from '../navigateur.js';

async function ouvrirVue(page, adresse, vue, requete = '?page=week') {
  await apercu(page, adresse, requete);
  await page.locator('[data-test=progression]').waitFor();
  await page.locator(`[data-test=vue-${vue}]`).click();
  await page.locator(`[data-test=progression][data-vue=${vue}]`).waitFor();
}

export const verifications = enJournee([
  ['main page: progression, day view: band, moments, figures, replay head runs and stops', async ({ page, adresse, captures }) => {
    await ouvrirVue(page, adresse, 'jour');
    await page.locator('[data-test=bande-jour]').first().waitFor();
    verifier((await texte(page, '[data-test=perdu-jour]')).includes('perdue'), 'the lost line');
    verifier((await page.locator('[data-test=moments-jour] li').count()) >= 2, 'the moments');
    await capture(page, captures, 'progression-jour');
    await page.locator('[data-test=rejouer]').click();
    await page.locator('[data-test=tete]').waitFor({ state: 'attached' });
    await page.locator('[data-test=rejouer]', { hasText: 'Arrêter' }).click();
    await page.locator('[data-test=tete]').waitFor({ state: 'detached' });
    await page.locator('[data-test=jour-avant]').click();
    await page.locator('[data-test=jour-vide]').waitFor();
    verifier((await texte(page, '[data-test=jour-vide]')) === 'Ce jour-là n\'a pas été compté sur ce PC.', 'an empty past day');
  }],

  // Yesterday's record kept its 1 h 30 and Code's 1 h 30, but only the 09:00–10:00 session reads back.
  ['main page: progression, a past day with an unreadable session lists its apps from their stored totals', async ({ page, adresse, captures }) => {
    const hier = new Date(momentDeLaPage());
    hier.setDate(hier.getDate() - 1);
    const a = (heure) => new Date(hier.getFullYear(), hier.getMonth(), hier.getDate(), heure).getTime() / 1000;
    await installerPontPrincipal(page, {
      commandes: {
        jours_recents: [{ date: '$jour-1', seconds: 5400, sessions: [{ start: a(9), end: a(10), seconds: 3600 }], apps: { Code: 5400 }, front: [{ start: a(9), end: a(10), name: 'Code' }] }],
      },
    });
    for (const [lang, theme, attendu] of [['fr', 'dark', 'Code 1 h 30'], ['en', 'light', 'Code 1h30']]) {
      await page.setViewportSize({ width: 1200, height: 760 });
      await page.emulateMedia({ reducedMotion: 'reduce', colorScheme: theme });
      await page.goto(`${adresse}/?lang=${lang}`);
      await page.locator('[data-test=onglet-week]').click();
      await page.locator('[data-test=vue-jour]').click();
      await page.locator('[data-test=jour-avant]').click();
      await page.locator('[data-test=vue-jour-contenu] .totaux li').first().waitFor();
      const totaux = (await page.locator('[data-test=vue-jour-contenu] .totaux li').allInnerTexts()).map((t) => t.replace(/[\s\u00a0\u202f]+/g, ' ').trim());
      verifier(totaux[0] === attendu, `"On what, in all" ${JSON.stringify(totaux)}`);
      verifier(await page.locator('[data-test=sans-apps]').count() === 0, 'no "no app counted"');
      await capture(page, captures, `progression-jour-sans-detail-${lang}-${theme}`);
    }
  }],

  ['main page: progression, week view: bars, won days, lost sites, apps, an earlier week', async ({ page, adresse, captures }) => {
    await ouvrirVue(page, adresse, 'barres');
    await page.locator('[data-test=barres-semaine]').waitFor();
    verifier((await page.locator('[data-test=barres-semaine] rect.barre').count()) === 7, 'seven bars');
    verifier((await texte(page, '[data-test=journees-gagnees]')).includes("Encore 3 d'ici dimanche") || (await texte(page, '[data-test=journees-gagnees]')).length > 10, 'the won days');
    await capture(page, captures, 'progression-semaine');
    await page.locator('[data-test=semaine-avant]').click();
    await page.locator('[data-test=semaine-apres]:not([disabled])').waitFor();
  }],

  ['main page: progression, week hour by hour: seven rows on one axis, deep sessions', async ({ page, adresse, captures }) => {
    await ouvrirVue(page, adresse, 'heures');
    await page.locator('[data-test=sessions-profondes]').waitFor();
    await page.locator('[data-test=sessions-profondes]').click();
    // Each session with its day and times as French writes them: "18 décembre 9 h 00 → 9 h 50".
    const ligne = (await page.locator('ol.toutes li span').first().textContent()).replace(/[\u00a0\u202f]/g, ' ');
    verifier(/^\d{1,2} \p{L}+ \d{1,2} h \d{2} → \d{1,2} h \d{2}$/u.test(ligne), `a deep session's line: ${JSON.stringify(ligne)}`);
    await capture(page, captures, 'progression-heures');
  }],

  ['main page: progression, month view: heading, chart, records, apps, clan month; ‹ stops twelve months back', async ({ page, adresse, captures }) => {
    await ouvrirVue(page, adresse, 'mois');
    await page.locator('[data-test=total-mois]').waitFor();
    await page.locator('[data-test=graphe-mois], [data-test=graphe-premiere]').first().waitFor();
    verifier((await texte(page, '[data-test=ligne-mois]')).startsWith('de taf'), 'the heading');
    // The average line is drawn at its value on the grid's scale (its label once shifted it up by a line height).
    const { attendu, trace } = await page.evaluate(() => {
      const y = (e) => e.getBoundingClientRect().top;
      const grilles = [...document.querySelectorAll('[data-test=graphe-mois] .grille')].map((g) => [Number(g.dataset.heures) * 3600, y(g)]);
      const [[s1, y1], [s2, y2]] = [grilles[0], grilles.at(-1)];
      const m = document.querySelector('[data-test=moyenne-mois]');
      return { attendu: y1 + ((Number(m.dataset.secondes) - s1) / (s2 - s1)) * (y2 - y1), trace: y(m) };
    });
    verifier(Math.abs(trace - attendu) <= 1.5, `the average line at ${trace}, its value at ${attendu}`);
    await capture(page, captures, 'progression-mois');
    verifier(await page.locator('[data-test=mois-apres]').isDisabled(), '› on the current month');
  }],

  ['main page: progression, records and tools views', async ({ page, adresse, captures }) => {
    await ouvrirVue(page, adresse, 'records');
    await page.locator('[data-test=record-vedette]').waitFor();
    await capture(page, captures, 'progression-records');
    await page.locator('[data-test=vue-outils]').click();
    await page.locator('[data-test=outil-choisi]').waitFor();
    verifier((await page.locator('[data-test=outil]').count()) >= 3, 'the tools');
    await capture(page, captures, 'progression-outils');
  }],

  ['main page: progression, records at 1920×1080 use the view\'s width', async ({ page, adresse, captures }) => {
    await apercu(page, adresse, '?page=week', { width: 1920, height: 1080 });
    await page.locator('[data-test=vue-records]').click();
    await page.locator('[data-test=record-vedette]').waitFor();
    const [vue, contenu] = await Promise.all([page.locator('[data-test=vue-records-contenu]').boundingBox(), page.locator('[data-test=progression] .contenu').boundingBox()]);
    verifier(vue.width >= contenu.width * 0.9, `records ${vue.width} px wide in ${contenu.width}`);
    await capture(page, captures, 'progression-records-1920');
  }],

  ['main page: progression, season view: the road, and two ways into the trophy room', async ({ page, adresse, captures }) => {
    await ouvrirVue(page, adresse, 'saison');
    await page.locator('[data-test=route-niveaux] li').first().waitFor();
    verifier((await page.locator('[data-test=route-niveaux] li').count()) === 15, 'fifteen levels');
    await capture(page, captures, 'progression-saison');
    await page.locator('[data-test=vers-trophees]').click();
    await page.locator('[data-test=cadre-identite-season]').waitFor();
    verifier(await page.locator('[data-test=onglet-week]').getAttribute('aria-current') === 'page', 'Progression stays marked');
    await page.locator('[data-test=onglet-week]').click();
    await page.locator('[data-test=vue-trophees]').click();
    await page.locator('[data-test=cadre-identite-season]').waitFor();
    await capture(page, captures, 'progression-trophees');
  }],
]);
