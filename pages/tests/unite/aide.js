import { vi } from 'vitest';

// A scripted stand-in for the shell's bridge: replies from a table (a value,
// a function of the arguments, or { refus } to reject), every call recorded.
export function pontFactice(reponses = {}) {
  const appels = [];
  const ecouteurs = {};
  return {
    appels,
    ecouteurs,
    label: 'barre',
    emettre: (nom, charge) => (ecouteurs[nom] ?? []).forEach((cb) => cb(charge)),
    invoke(cmd, args) {
      appels.push([cmd, args]);
      const r = reponses[cmd];
      if (r && typeof r === 'object' && 'refus' in r) return Promise.reject(r.refus);
      return Promise.resolve(typeof r === 'function' ? r(args) : r ?? null);
    },
    listen(nom, cb) {
      (ecouteurs[nom] ??= []).push(cb);
      return Promise.resolve(() => { ecouteurs[nom] = ecouteurs[nom].filter((x) => x !== cb); });
    },
  };
}

// Loads a page module afresh, in app mode when a bridge is given.
export async function charger(chemin, pont = null, recherche = '') {
  vi.resetModules();
  globalThis.window = { location: { search: recherche }, ...(pont ? { __KAVRO__: pont } : {}), addEventListener() {}, document: null };
  return import(chemin);
}

export const attendreTout = () => new Promise((r) => setTimeout(r, 0));
