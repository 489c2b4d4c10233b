import { describe, expect, it } from 'vitest';
import { gardien, memesDonnees } from '../../src/shared/egalite.js';

describe('equality of plain data', () => {
  it.each([
    [{ a: 1, b: [1, { c: 'x' }] }, { b: [1, { c: 'x' }], a: 1 }, true],
    [{ a: 1 }, { a: 1, b: undefined }, false],
    [{ a: undefined }, { b: undefined }, false],
    [[1, 2], { 0: 1, 1: 2 }, false],
    [[1, 2], [1, 2, 3], false],
    [{ a: null }, { a: {} }, false],
    [{ a: NaN }, { a: NaN }, true],
    [0, -0, true],
    ['1', 1, false],
    [null, undefined, false],
  ])('%j and %j: %s', (a, b, egal) => {
    expect(memesDonnees(a, b)).toBe(egal);
    expect(memesDonnees(b, a)).toBe(egal);
  });

  it('a keeper gives back the previous value while the data stays the same', () => {
    const garder = gardien();
    const premier = garder({ liste: [1, 2] });
    expect(garder({ liste: [1, 2] })).toBe(premier);
    const autre = garder({ liste: [1, 3] });
    expect(autre).not.toBe(premier);
    expect(garder({ liste: [1, 3] })).toBe(autre);
  });
});
