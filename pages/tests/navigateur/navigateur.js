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
