import { expect, test, vi } from 'vitest';
import { motsIA } from '../../../src/principale/logique/progression/semaine.js';
import { modeleTrophees } from '../../../src/principale/ecrans/progression/trophees.js';
import { carteTrophee, ligneArgentDuVerdict } from '../../../src/principale/verdicts/verdict-jour.js';
import { titreDuLobby } from '../../../src/principale/logique/salle/salle.js';
import { teteDuChat } from '../../../src/principale/logique/clan/chat.js';

// English texts of the main page where English and French count or word things apart.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'en', francais: false }));

const sansNb = (t) => t.replace(/[\u00a0\u202f]/g, ' ');

test.each([[1250000, '1.3 million words'], [1000000, '1 million words'], [2000000, '2 million words'], [12345, '12,000 words']])(
  'AI words in English %i', (n, texte) => expect(sansNb(motsIA(n))).toBe(texte));

// Seen on English screens in the real window: "Nearest trophy: Machine, 10 h of 12 h" beside "3h00",
// "150 h of 200 h" under the season trophy beside "210h this season", "3 clients signés, €1,250 cashed
// in" under the verdict's Tomorrow, and the lobby's heading "developers lobby".
test.each([['10 H of 12 H', '10h of 12h'], ['640 H of 1,000 H', '640h of 1,000h'], ['ce mois : 62 H of 100', 'ce mois : 62h of 100']])(
  'the server\'s hours "%s" read "%s" in English', (serveur, attendu) => {
    expect(modeleTrophees({ trophies: [{ id: 'machine', progress: { value: 10, target: 12, en: serveur } }] }).trophees[0].texteProgres).toBe(attendu);
    expect(carteTrophee([{ id: 'machine', rarity: 'rare', progress: { value: 10, target: 12, en: serveur } }], '2026-03-05').progres).toBe(attendu);
  });

test.each([
  [{ eur: 1250, unites: 3, mot: 'clients signés' }, { metier: 'coach' }, '3 signed clients, €1,250 cashed in'],
  [{ eur: 1250, unites: 1, mot: 'clients signés' }, { job: 'ecom' }, '1 order, €1,250 cashed in'],
  [{ eur: 80, unites: 0, mot: 'clients signés' }, { metier: 'coach' }, '€80 cashed in'],
])('the verdict\'s cash line counts sales with the page\'s own sale word: %j', (argent, profil, attendu) => {
  expect(ligneArgentDuVerdict(argent, profil)).toBe(attendu);
});

test('the lobby\'s heading starts with a capital in English, a right-to-left name kept isolated', () => {
  expect(titreDuLobby('developers')).toBe('Developers lobby');
  expect(titreDuLobby('')).toBe('Players lobby');
  expect(titreDuLobby('مطورين')).toBe('\u2068مطورين\u2069 lobby');
});

// The chat's head read "THE LES INFATIGABLES DU LU CHAT" in the real window.
test.each([['Forge', 'The Forge chat'], ['Les Infatigables du Lu', 'Les Infatigables du Lu chat'], ['The Night Owls', 'The Night Owls chat'],
  ["L'Atelier", "L'Atelier chat"], ['Lesotho Crew', 'The Lesotho Crew chat'], ['מועדון הלילה', 'The \u2068מועדון הלילה\u2069 chat']])(
  'the chat of %s is "%s"', (nom, titre) => expect(teteDuChat(nom).titre).toBe(titre));
