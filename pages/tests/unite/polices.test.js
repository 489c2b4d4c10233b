import { readFileSync } from 'node:fs';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { chargerFaces, FACES_BARRE, FACES_PRINCIPALE, fichierDeLaFace } from '../../src/shared/polices.js';

// A font set whose faces load when the test says so.
function policesFactices() {
  const demandes = new Map();
  return {
    demandes,
    load(descripteur) {
      return new Promise((ok, ko) => demandes.set(descripteur, { ok, ko }));
    },
  };
}

const resolue = (promesse) => {
  let fait = false;
  promesse.then(() => { fait = true; });
  return async () => {
    await vi.advanceTimersByTimeAsync(0);
    return fait;
  };
};

afterEach(() => vi.useRealTimers());

describe('waiting for the first screen faces', () => {
  it('asks for each face and resolves once every one is in, a failed one included', async () => {
    vi.useFakeTimers();
    const polices = policesFactices();
    const estResolue = resolue(chargerFaces([['Barlow Condensed', 900], ['Inter', 400]], { polices }));
    expect([...polices.demandes.keys()]).toEqual(['900 1em "Barlow Condensed"', '400 1em "Inter"']);
    polices.demandes.get('900 1em "Barlow Condensed"').ok([]);
    expect(await estResolue()).toBe(false);
    polices.demandes.get('400 1em "Inter"').ko(new Error('network'));
    expect(await estResolue()).toBe(true);
  });

  it('gives up waiting after its delay when a face never comes', async () => {
    vi.useFakeTimers();
    const polices = policesFactices();
    const estResolue = resolue(chargerFaces([['Inter', 700]], { polices, delai: 500 }));
    await vi.advanceTimersByTimeAsync(499);
    expect(await estResolue()).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(await estResolue()).toBe(true);
  });

  it('resolves at once without a font set', async () => {
    await expect(chargerFaces(FACES_PRINCIPALE, { polices: undefined })).resolves.toBeUndefined();
  });
});

describe('the faces the start-up pages wait for', () => {
  const css = readFileSync(new URL('../../src/shared/commun.css', import.meta.url), 'utf8');

  it.each([...new Set([...FACES_PRINCIPALE, ...FACES_BARRE].map(JSON.stringify))].map(JSON.parse))(
    '%s %i is declared by the shared style sheet',
    (famille, graisse) => {
      expect(css).toContain(`@import '@fontsource/${famille.toLowerCase().replaceAll(' ', '-')}/latin-${graisse}.css';`);
    },
  );

  it.each([
    ['barlow-condensed-latin-700-normal-v1xN8_Wq.woff2', ['Barlow Condensed', 700], true],
    ['inter-latin-400-normal-C38fXH4l.woff2', ['Inter', 400], true],
    ['inter-latin-400-italic-Ab12.woff2', ['Inter', 400], false],
    ['inter-latin-ext-400-normal-Ab12.woff2', ['Inter', 400], false],
    ['inter-latin-400-normal-Ab12.woff', ['Inter', 400], false],
    ['inter-latin-700-normal-Ab12.woff2', ['Inter', 400], false],
  ])('the build file %s is the one to fetch for %j: %s', (fichier, face, attendu) => {
    expect(fichierDeLaFace(face).test(fichier)).toBe(attendu);
  });
});
