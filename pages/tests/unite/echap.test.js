import { describe, expect, it } from 'vitest';
import { couchesOuvertes, fermerAEchap, toucheDeSortie } from '../../src/shared/echap.js';

// A window of its own per test: a keydown goes to its listeners.
function fenetre() {
  const cible = new EventTarget();
  cible.appuyer = (key, plus = {}) => {
    const { target = { tagName: 'BODY' }, ...touches } = plus;
    const e = new Event('keydown', { cancelable: true });
    Object.assign(e, { key, ctrlKey: false, altKey: false, metaKey: false, shiftKey: false, ...touches });
    Object.defineProperty(e, 'target', { value: target });
    cible.dispatchEvent(e);
    return e.defaultPrevented;
  };
  return cible;
}

describe('Escape closes the topmost layer only', () => {
  it('a sheet over a drawer closes alone; the next Escape closes the drawer', () => {
    const f = fenetre();
    const ferme = [];
    const couches = { tiroir: null, feuille: null };
    couches.tiroir = fermerAEchap(() => { ferme.push('tiroir'); couches.tiroir(); }, { fenetre: f });
    couches.feuille = fermerAEchap(() => { ferme.push('feuille'); couches.feuille(); }, { fenetre: f });
    expect(f.appuyer('Escape')).toBe(true);
    expect(ferme).toEqual(['feuille']);
    f.appuyer('Escape');
    expect(ferme).toEqual(['feuille', 'tiroir']);
    expect(f.appuyer('Escape')).toBe(false);
    expect(couchesOuvertes(f)).toBe(0);
  });

  it('a layer that has nothing to close leaves the key to the one under it', () => {
    const f = fenetre();
    const ferme = [];
    fermerAEchap(() => ferme.push('dessous'), { fenetre: f });
    const retirer = fermerAEchap(() => false, { fenetre: f });
    f.appuyer('Escape');
    expect(ferme).toEqual(['dessous']);
    retirer();
    expect(couchesOuvertes(f)).toBe(1);
  });

  it.each([
    ['Backspace', {}, ['ecran']],
    ['ArrowLeft', { altKey: true }, ['ecran']],
    ['Backspace', { target: { tagName: 'INPUT' } }, []],
    ['ArrowLeft', {}, []],
    ['Escape', { ctrlKey: true }, []],
  ])('%s %j goes back on a screen with a way back', (key, plus, attendu) => {
    const f = fenetre();
    const ferme = [];
    fermerAEchap(() => ferme.push('ecran'), { fenetre: f, retour: true });
    f.appuyer(key, plus);
    expect(ferme).toEqual(attendu);
  });

  it('the keys that go back do nothing while a layer without a way back stands over the screen', () => {
    const f = fenetre();
    const ferme = [];
    fermerAEchap(() => ferme.push('ecran'), { fenetre: f, retour: true });
    fermerAEchap(() => ferme.push('feuille'), { fenetre: f });
    f.appuyer('Backspace');
    f.appuyer('ArrowLeft', { altKey: true });
    expect(ferme).toEqual([]);
    f.appuyer('Escape');
    expect(ferme).toEqual(['feuille']);
  });

  it('names the keys', () => {
    expect(['Escape', 'Backspace', 'Enter'].map((key) => toucheDeSortie({ key, target: null }))).toEqual(['echap', 'retour', null]);
  });
});
