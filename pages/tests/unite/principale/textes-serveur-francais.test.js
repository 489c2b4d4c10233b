import { describe, expect, it, vi } from 'vitest';
import { nomDuTrophee } from '../../../src/principale/ecrans/progression/trophees.js';
import { salleDepuisReponse } from '../../../src/principale/logique/salle/salle.js';

// A French page reading a server that wrote some texts in English only.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

describe('server texts on a French page', () => {
  it('names a trophy given only in English with the user\'s own list, else in English', () => {
    const catalogue = [{ id: 'millier', fr: 'Millier', en: 'Thousand' }];
    expect(nomDuTrophee({ id: 'millier', en: 'Thousand' }, catalogue)).toBe('Millier');
    expect(nomDuTrophee({ id: 'millier', en: 'Thousand' }, [])).toBe('Thousand');
  });

  it('keeps the other lobbies named in French and names the English ones with the page\'s own jobs', () => {
    const autres = (jobs) => salleDepuisReponse({ otherRooms: jobs.map((job) => ({ job, working: 1 })) }).autres.map((o) => o.job);
    expect(autres(['Monteurs vidéo', 'Coachs', 'Closers', 'Video editors', 'Coaches', 'coders'])).toEqual(
      ['Monteurs vidéo', 'Coachs', 'Closers', 'Monteurs', 'Coachs', 'codeurs']);
  });
});
