import { describe, expect, it, vi } from 'vitest';
import { ligneKD, phraseKD, ratioKD, retiresRouges, texteRatio } from '../../src/shared/kd.js';

// These checks read the French texts of the pages.
vi.mock('../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

describe('K/D ratio', () => {
  it.each([
    [3599, 0, null, null],
    [7200, 0, 'flawless', 'FLAWLESS'],
    [7200, 7, 1028.6, '999+'],
    [7200, 60, 120, '120'],
    [7200, 2000, 3.6, '3,6'],
    [7200, 72, 100, '100'],
  ])('work %s lost %s', (travail, perdu, ratio, texte) => {
    expect(ratioKD(travail, perdu)).toBe(ratio);
    if (ratio !== null) expect(texteRatio(ratio)).toBe(texte);
  });

  it('moves the line by this red screen, counted or not yet', () => {
    // net lost = 2100 − 100 open = 2000; this red screen = 400
    expect(ligneKD(7200, 2100, 100, 400, false)).toBe('K/D DU JOUR 3,6 → 3,0');
    expect(ligneKD(7200, 2100, 100, 400, true)).toBe('K/D DU JOUR 4,5 → 3,6');
    expect(ligneKD(7200, 0, 0, 0, false)).toBe('K/D DU JOUR FLAWLESS → FLAWLESS');
    expect(ligneKD(3000, 100, 0, 50, false)).toBeNull();
  });

  it('sums positive removals, open ones only on request', () => {
    const ecrans = [{ removed: 100, end: 5 }, { removed: 50, end: null }, { removed: -3 }, { removed: 'x' }, null];
    expect(retiresRouges(ecrans)).toBe(150);
    expect(retiresRouges(ecrans, true)).toBe(50);
    expect(retiresRouges(undefined)).toBe(0);
  });

  it('writes the K/D sentence with and without losses', () => {
    expect(phraseKD(7260, 0)).toBe('Ton K/D du jour : 2\u00a0h\u00a001 de taf, aucune minute perdue. Il ne change rien à tes heures.');
    expect(phraseKD(7260, 600)).toContain('pour 10\u00a0min perdues (sites et écrans rouges)');
  });
});
