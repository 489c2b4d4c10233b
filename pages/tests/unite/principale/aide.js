// Helpers of the main page's tests: a memory local storage and a fresh store.
import { page, progression, valeursVides } from '../../../src/principale/magasin.svelte.js';
import { poserCanal } from '../../../src/principale/services/canal.js';
import { canalEchantillons } from '../../../src/principale/echantillons/canal-echantillons.js';
import { oublierLimites } from '../../../src/principale/services/lecture.js';

export function stockageMemoire({ plein = false } = {}) {
  const m = new Map();
  const s = {
    getItem: (k) => (m.has(k) ? m.get(k) : null),
    setItem: (k, v) => {
      if (plein) throw new DOMException('quota', 'QuotaExceededError');
      m.set(k, String(v));
    },
    removeItem: (k) => m.delete(k),
    clear: () => m.clear(),
    get length() { return m.size; },
    cles: () => [...m.keys()],
  };
  globalThis.localStorage = s;
  return s;
}

// A fresh store and a fixture canal with these overrides; returns the canal.
export function nouveauDepart(surcharges = {}) {
  Object.assign(page, valeursVides());
  Object.assign(progression, { ov: '', verdict: null });
  oublierLimites();
  const c = canalEchantillons(surcharges);
  poserCanal(c);
  return c;
}

export { page, progression };
