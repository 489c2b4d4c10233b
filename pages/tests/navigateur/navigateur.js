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
        if (!(cmd in reponses)) return Promise.resolve(null);
        const r = reponses[cmd];
        if (r && r.__refus !== undefined) return Promise.reject(r.__refus);
        return Promise.resolve(JSON.parse(JSON.stringify(r)));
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
