import { describe, expect, it } from 'vitest';

process.env.TZ = 'Europe/Paris';
const { cleDuJour, decalageMinutes, jourAvant, lundiDeLaSemaine } = await import('../../src/shared/jours.js');

describe('local day keys (Europe/Paris)', () => {
  it.each([
    [new Date(2026, 2, 29, 12), '2026-03-23', 'a Sunday belongs to the week begun six days before'],
    [new Date(2026, 2, 23, 0, 30), '2026-03-23', 'a Monday is its own week start'],
    [new Date(2026, 9, 25, 23, 59), '2026-10-19', 'the Sunday of the autumn change'],
  ])('lundiDeLaSemaine(%s) = %s', (d, attendu) => {
    expect(lundiDeLaSemaine(d)).toBe(attendu);
  });

  it('counts calendar days across the DST changes', () => {
    expect(jourAvant(1, new Date(2026, 2, 30, 0, 30))).toBe('2026-03-29');
    expect(jourAvant(1, new Date(2026, 9, 26, 23, 30))).toBe('2026-10-25');
    expect(jourAvant(-1, new Date(2026, 11, 31, 23))).toBe('2027-01-01');
    expect(cleDuJour(new Date(2026, 0, 5, 0, 0))).toBe('2026-01-05');
  });

  it('gives minutes east of UTC', () => {
    expect(decalageMinutes(new Date(2026, 0, 15))).toBe(60);
    expect(decalageMinutes(new Date(2026, 6, 15))).toBe(120);
  });
});
