// Debian's chromium driven by playwright-core; never a downloaded browser.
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

// The pages follow the wall clock: the main page raises the day verdict and the evening's
// moments from 20 h, the bar counts down to the goal in the evening; a check of a screen under
// them would fail in the evening. These checks run with the page at 14 h local time, through
// its time zone only (the same day wherever the machine is: the offset is 14 − the UTC hour),
// so times computed here in epoch seconds still hold. A check whose name holds one of
// `horlogePropre` sets its own clock in local time and is left as is.
export function enJournee(verifications, horlogePropre = []) {
  return verifications.map(([nom, verification]) => (horlogePropre.some((n) => nom.includes(n)) ? [nom, verification] : [nom, async (contexte) => {
    const decalage = 14 - new Date().getUTCHours();
    const fuseau = decalage === 0 ? 'UTC' : `Etc/GMT${decalage > 0 ? '-' : '+'}${Math.abs(decalage)}`;
    const cdp = await contexte.page.context().newCDPSession(contexte.page);
    await cdp.send('Emulation.setTimezoneOverride', { timezoneId: fuseau });
    return verification(contexte);
  }]));
}
