import { afterEach, describe, expect, it, vi } from 'vitest';

// The bridge module decides app mode once, when it is evaluated: each case
// loads a fresh copy with or without a shell object on window.
async function chargerPont(pont) {
  vi.resetModules();
  globalThis.window = pont ? { __KAVRO__: pont } : {};
  return import('../../src/shared/pont.js');
}

afterEach(() => {
  delete globalThis.window;
});

function pontFactice() {
  const appels = [];
  const ecouteurs = {};
  return {
    appels,
    ecouteurs,
    label: 'barre',
    fenetre: { hide: () => {} },
    invoke(cmd, args) {
      appels.push([cmd, args]);
      if (cmd === 'refuse') return Promise.reject('"pas permis"');
      return Promise.resolve({ cmd });
    },
    listen(nom, cb) {
      ecouteurs[nom] = cb;
      return Promise.resolve(() => delete ecouteurs[nom]);
    },
    adresseLocale: (p) => 'kavro-fichier://localhost' + p,
  };
}

describe('bridge wrapper', () => {
  it('sends nothing outside the application', async () => {
    const m = await chargerPont(null);
    expect(m.enApplication).toBe(false);
    expect(m.fenetreCourante()).toBeNull();
    await expect(m.appeler('etat_compteur', {})).resolves.toBeUndefined();
    const arreter = await m.ecouter('compteur', () => {});
    expect(typeof arreter).toBe('function');
    expect(m.adresseLocale('/a.m4a')).toBe('');
  });

  it('forwards commands, rejections and events to the shell', async () => {
    const f = pontFactice();
    const m = await chargerPont(f);
    expect(m.enApplication).toBe(true);
    expect(m.fenetreCourante().label).toBe('barre');
    await expect(m.appeler('micro_allume', { a: 1 })).resolves.toEqual({ cmd: 'micro_allume' });
    await expect(m.appeler('refuse')).rejects.toBe('"pas permis"');
    expect(f.appels).toEqual([['micro_allume', { a: 1 }], ['refuse', {}]]);

    const recus = [];
    const arreter = await m.ecouter('compteur', (e) => recus.push(e));
    f.ecouteurs.compteur({ state: 'ACTIVE' });
    expect(recus).toEqual([{ payload: { state: 'ACTIVE' } }]);
    arreter();
    expect(f.ecouteurs.compteur).toBeUndefined();
    expect(m.adresseLocale('/m/x.m4a')).toBe('kavro-fichier://localhost/m/x.m4a');
  });
});
