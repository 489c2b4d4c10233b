import { describe, expect, it } from 'vitest';
import { aLireEnBlob, adresseJouable } from '../../src/shared/audio-local.js';

describe('audio of our own schemes', () => {
  it.each([
    ['/sons/level-up.m4a', 'kavro-app://localhost/', true],
    ['kavro-fichier://localhost/%2Fdonnees%2Fpiste.m4a', 'kavro-app://localhost/', true],
    ['/sons/level-up.m4a', 'http://127.0.0.1:5173/', false],
    ['https://example.com/a.mp3', 'kavro-app://localhost/', false],
    ['blob:kavro-app://localhost/1234', 'kavro-app://localhost/', false],
  ])('%s on %s is read into a blob: %s', (adresse, base, blob) => {
    expect(aLireEnBlob(adresse, base)).toBe(blob);
  });

  it('reads a track once per call, a kept sound once for the page, and says when the read fails', async () => {
    const lus = [];
    const lire = async (a) => {
      lus.push(a);
      return a.includes('absent') ? { ok: false, status: 404 } : { ok: true, blob: async () => new Blob(['x']) };
    };
    const adresse = 'kavro-fichier://localhost/%2Fa.m4a';
    const [a, b] = [await adresseJouable(adresse, { lire }), await adresseJouable(adresse, { lire })];
    expect(a).toMatch(/^blob:/);
    expect(b).not.toBe(a);
    const son = 'kavro-fichier://localhost/%2Fson.m4a';
    expect(await adresseJouable(son, { garder: true, lire })).toBe(await adresseJouable(son, { garder: true, lire }));
    expect(lus).toEqual([adresse, adresse, son]);
    await expect(adresseJouable('kavro-fichier://localhost/%2Fabsent.m4a', { lire })).rejects.toThrow('HTTP 404');
    expect(await adresseJouable('https://example.com/a.mp3', { lire })).toBe('https://example.com/a.mp3');
  });
});
