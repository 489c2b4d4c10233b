import { describe, expect, test, vi } from 'vitest';
import { telecharger } from '../../src/shared/telechargement.js';

// A document whose link click is recorded.
function documentFactice() {
  const clics = [];
  return {
    clics,
    body: { append() {} },
    createElement: () => ({ style: {}, click() { clics.push({ href: this.href, download: this.download }); }, remove() {} }),
  };
}

describe('a download of the page', () => {
  test('in the application, success is what the shell says', async () => {
    const doc = documentFactice();
    let rappel = null;
    const attendreEvenement = (nom, cb) => { expect(nom).toBe('telechargement'); rappel = cb; return Promise.resolve(() => {}); };
    const promesse = telecharger('Kavro-export.json', '{}', 'application/json', { document: doc, application: true, attendreEvenement });
    await vi.waitFor(() => expect(doc.clics).toHaveLength(1));
    expect(doc.clics[0]).toMatchObject({ download: 'Kavro-export.json' });
    expect(doc.clics[0].href.startsWith('blob:')).toBe(true);
    rappel({ payload: { fichier: null, ok: false, erreur: 'Permission denied' } });
    expect(await promesse).toEqual({ ok: false, fichier: null, erreur: 'Permission denied' });
  });

  test('no answer from the shell is a failure, never a success', async () => {
    const r = await telecharger('x.json', '{}', 'application/json', {
      document: documentFactice(), application: true, attendreEvenement: () => Promise.resolve(() => {}), delai: 20,
    });
    expect(r.ok).toBe(false);
  });

  test('in a browser, its own download takes it', async () => {
    expect(await telecharger('x.json', '{}', 'application/json', { document: documentFactice(), application: false })).toMatchObject({ ok: true });
  });
});
