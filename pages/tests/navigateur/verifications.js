// Browser checks: each entry is [name, async ({ page, adresse, captures }) => …].
import { installerPontFactice } from './navigateur.js';

function attendre(condition, message) {
  if (!condition) throw new Error(message);
}

const PAGES = [
  { chemin: '/barre.html', label: 'barre', commande: 'micro_allume', reponse: true, evenement: 'micro' },
  { chemin: '/menu.html', label: 'menu', commande: 'etat_compteur', reponse: { state: 'ACTIVE' }, evenement: 'compteur' },
  { chemin: '/rouge.html', label: 'rouge-0', commande: 'etat_compteur', reponse: { state: 'IDLE' }, evenement: 'ecran-rouge' },
  { chemin: '/identite/identite.html', label: 'principale', commande: 'etat_compteur', reponse: { state: 'ACTIVE' }, evenement: 'compteur' },
];

export const verifications = [
  ...PAGES.map((p) => [`${p.chemin} is connected to the bridge`, async ({ page, adresse }) => {
    await installerPontFactice(page, { label: p.label, reponses: { [p.commande]: p.reponse } });
    await page.goto(adresse + p.chemin);
    await page.locator('[data-test=reponse]', { hasText: JSON.stringify(p.reponse) }).waitFor();
    await page.evaluate(([n]) => window.__emettre(n, { vu: n }), [p.evenement]);
    await page.locator('[data-test=evenement]', { hasText: p.evenement }).waitFor();
    const appels = await page.evaluate(() => window.__appels);
    attendre(appels.some((a) => a.cmd === p.commande), `${p.commande} not sent`);
  }]),
  ['main page shows the counter and starts a session', async ({ page, adresse, captures }) => {
    await installerPontFactice(page, { label: 'principale', reponses: { etat_compteur: { state: 'NO SESSION', workSeconds: 0 }, demarrer_session: null } });
    await page.goto(adresse + '/');
    await page.locator('[data-test=etat]', { hasText: 'NO SESSION' }).waitFor();
    await page.evaluate(() => window.__emettre('compteur', { state: 'ACTIVE', workSeconds: 61 }));
    await page.locator('[data-test=travail]', { hasText: '61' }).waitFor();
    await page.screenshot({ path: `${captures}/principale.png` });
    await page.locator('[data-test=bascule]').click();
    await page.waitForFunction(() => window.__appels.some((a) => a.cmd === 'arreter_session'));
  }],
];
