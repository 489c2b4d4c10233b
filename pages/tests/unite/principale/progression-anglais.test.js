import { expect, test, vi } from 'vitest';
import { motsIA } from '../../../src/principale/logique/progression/semaine.js';

// The English texts of the progression screen where English and French count apart.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'en', francais: false }));

const sansNb = (t) => t.replace(/[\u00a0\u202f]/g, ' ');

test.each([[1250000, '1.3 million words'], [1000000, '1 million words'], [2000000, '2 million words'], [12345, '12,000 words']])(
  'AI words in English %i', (n, texte) => expect(sansNb(motsIA(n))).toBe(texte));
