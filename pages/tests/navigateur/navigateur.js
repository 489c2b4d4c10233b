// Debian's chromium driven by playwright-core; never a downloaded browser.
import { AsyncLocalStorage } from 'node:async_hooks';
import { chromium } from 'playwright-core';

export const CHROMIUM = process.env.KAVRO_CHROMIUM ?? '/usr/bin/chromium';

export function lancerNavigateur() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--autoplay-policy=no-user-gesture-required'],
  });
}

// A scripted stand-in for the shell's window.__KAVRO__: replies come from a
// table (a function of the command and arguments), every call is recorded in
// window.__appels, and window.__emettre(name, payload) plays an event.
export function installerPontFactice(page, { label, reponses }) {
  return page.addInitScript(({ label, reponses }) => {
    const ecouteurs = {};
    window.__appels = [];
    window.__emettre = (nom, charge) => (ecouteurs[nom] ?? []).slice().forEach((cb) => cb(charge));
    window.__KAVRO__ = {
      label,
      invoke(cmd, args) {
        window.__appels.push({ cmd, args });
        // "api:POST" answers the api command for that method only.
        const cle = `${cmd}:${args?.methode}` in reponses ? `${cmd}:${args?.methode}` : cmd;
        if (!(cle in reponses)) return Promise.resolve(null);
        const r = reponses[cle];
        const delai = r && r.__delai ? r.__delai : 0;
        const valeur = r && r.__delai ? r.valeur : r;
        return new Promise((ok, ko) => setTimeout(() => {
          if (valeur && valeur.__refus !== undefined) ko(valeur.__refus);
          else ok(JSON.parse(JSON.stringify(valeur ?? null)));
        }, delai));
      },
      listen(nom, cb) {
        (ecouteurs[nom] ??= []).push(cb);
        return Promise.resolve(() => { ecouteurs[nom] = ecouteurs[nom].filter((x) => x !== cb); });
      },
      adresseLocale: (p) => 'kavro-fichier://localhost' + encodeURI(p),
      fenetre: { minimize() {}, toggleMaximize() {}, hide() {}, isMaximized: () => Promise.resolve(false), startDragging() {} },
    };
  }, { label, reponses });
}

// The checks' clock. By default the machine's. With KAVRO_HORLOGE="dimanche 23:58" (a day of
// the week and a local time), the run is set at that moment of the last such day: check i of n
// starts at that moment plus i × 4 min ÷ n, its page's clock installed there and running, so the
// run crosses midnight (and from Sunday, the week). Node-side times and fixtures take the same
// clock through `maintenant()`, check by check (checks may run side by side).
const JOURS = ['dimanche', 'lundi', 'mardi', 'mercredi', 'jeudi', 'vendredi', 'samedi'];
const ETENDUE_MS = 4 * 60 * 1000;
const ecartDeLaVerification = new AsyncLocalStorage();
const decalageDeLaPage = new AsyncLocalStorage();

export const maintenant = () => Date.now() + (ecartDeLaVerification.getStore() ?? 0);

// The first moment of the run, or null for the machine's clock; `texte` like "dimanche 23:58".
export function debutDeLHorloge(texte, depuis = Date.now()) {
  if (!texte) return null;
  const m = /^(\p{L}+) (\d{1,2}):(\d{2})$/u.exec(texte.trim());
  const jour = m ? JOURS.indexOf(m[1].toLowerCase()) : -1;
  if (jour < 0) throw new Error(`KAVRO_HORLOGE: "${texte}" is not like "dimanche 23:58"`);
  const d = new Date(depuis);
  d.setDate(d.getDate() - ((d.getDay() - jour + 7) % 7));
  d.setHours(Number(m[2]), Number(m[3]), 0, 0);
  if (d.getTime() > depuis) d.setDate(d.getDate() - 7);
  return d.getTime();
}

// Runs `verification` of check `rang` of `nombre` on `page`, on the run's clock.
export async function avecHorloge(page, debut, rang, nombre, verification) {
  if (debut === null) return verification();
  const t = debut + Math.round((rang * ETENDUE_MS) / Math.max(1, nombre));
  await page.clock.install({ time: t });
  return ecartDeLaVerification.run(t - Date.now(), verification);
}

// The pages follow the wall clock: the main page raises the day verdict and the evening's
// moments from 20 h, the bar counts down to the goal in the evening; a check of a screen under
// them would fail in the evening. These checks run with the page at 14 h local time, through
// its time zone only (the same day wherever the machine is: the offset is 14 − the UTC hour of
// the checks' clock), so times computed here in epoch seconds still hold. A check whose name
// holds one of `horlogePropre` sets its own clock in local time and is left as is.
export function enJournee(verifications, horlogePropre = []) {
  return verifications.map(([nom, verification]) => (horlogePropre.some((n) => nom.includes(n)) ? [nom, verification] : [nom, async (contexte) => {
    const decalage = 14 - new Date(maintenant()).getUTCHours();
    const fuseau = decalage === 0 ? 'UTC' : `Etc/GMT${decalage > 0 ? '-' : '+'}${Math.abs(decalage)}`;
    const cdp = await contexte.page.context().newCDPSession(contexte.page);
    await cdp.send('Emulation.setTimezoneOverride', { timezoneId: fuseau });
    return decalageDeLaPage.run(decalage, () => verification(contexte));
  }]));
}

// The moment here whose local date and time are the page's wall clock: under enJournee the
// page's day is the UTC day, not necessarily this machine's, and fixtures name their days there.
export function momentDeLaPage() {
  const t = maintenant();
  const heures = decalageDeLaPage.getStore();
  if (heures === undefined) return t;
  const mur = new Date(t + heures * 3600 * 1000);
  return new Date(mur.getUTCFullYear(), mur.getUTCMonth(), mur.getUTCDate(), mur.getUTCHours(),
    mur.getUTCMinutes(), mur.getUTCSeconds(), mur.getUTCMilliseconds()).getTime();
}
