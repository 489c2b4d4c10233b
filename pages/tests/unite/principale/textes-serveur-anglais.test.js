import { describe, expect, it, vi } from 'vitest';
import { modeleSaison, routeDesNiveaux } from '../../../src/principale/ecrans/progression/saison.js';
import { nomDuTrophee, vueTrophee } from '../../../src/principale/ecrans/progression/trophees.js';
import { carteDeJoueur } from '../../../src/principale/logique/clan/tiroir.js';
import { texteSelonLangue } from '../../../src/shared/traduction.js';
import joueurLea from '../../../src/principale/echantillons/serveur/api/player/LEA00002.json';
import mesTrophees from '../../../src/principale/echantillons/serveur/api/trophies.json';
import salleFixture from '../../../src/principale/echantillons/serveur/api/room.json';
import { salleDepuisReponse } from '../../../src/principale/logique/salle/salle.js';
import { carteSurvol } from '../../../src/principale/logique/clan/tableau.js';
import { erreurCapitaine, erreurDecision } from '../../../src/principale/logique/clan/tete.js';
import { libelleJetons } from '../../../src/principale/jour/modele.js';

// An English page (an English or a German system) reading a server that wrote some texts in French only.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'en', francais: false }));

describe('server texts on an English page', () => {
  it('names the season in English when the server gave only its French name', () => {
    expect(modeleSaison({ number: 4, name: { fr: 'Saison 4' } }).nom).toBe('Season 4');
    expect(modeleSaison({ number: 4, name: { fr: 'Saison 4', en: 'Season of the forge' } }).nom).toBe('Season of the forge');
    expect(modeleSaison({ name: { fr: 'Saison sans numéro' } }).nom).toBe('Saison sans numéro');
  });

  it('says a level gate with the page\'s own text, not the server\'s French', () => {
    const m = modeleSaison({ number: 4, level: 9, levelAtStart: 9 });
    const portes = { gates: [{ level: 10, kind: 'roomSquad', fr: 'Lance ton escouade dans le lobby', open: true }, { level: 11, kind: 'autre', fr: 'Quelque chose', en: 'Something new', open: true }] };
    const route = routeDesNiveaux(m, { portes });
    expect(route.find((n) => n.niveau === 10).deblocages[0].phrase).toBe('Start your squad in the lobby');
    expect(route.find((n) => n.niveau === 11).deblocages[0].phrase).toBe('Something new');
  });

  it.each([
    [{ family: 'season', frDesc: '200 heures dans la saison.', progress: { value: 150, target: 200 } }, '200 hours in the season.'],
    [{ family: 'season', frDesc: '200 heures dans la saison.', enDesc: '200 hours this season.' }, '200 hours this season.'],
    [{ family: 'clan', frDesc: 'Une journée sans site perdu.' }, ''],
  ])('describes trophy %j as %s', (t, attendu) => {
    expect(vueTrophee({ id: 'x', ...t }).description).toBe(attendu);
  });

  it.each([
    [{ kind: 'metier', id: 'dev', family: 'code', room: { fr: 'développeurs', oneFr: 'un développeur' }, name: { fr: 'Développeurs' } }, 'developers', 'Developer'],
    [{ kind: 'famille', id: 'code', room: { fr: 'codeurs' }, name: { fr: 'Code et IA' } }, 'coders', 'Code and AI'],
    [{ kind: 'metier', id: 'dev', room: { fr: 'développeurs', en: 'devs' } }, 'devs', 'Developer'],
    [{ kind: 'metier', id: 'inconnu', room: { fr: 'inconnus' } }, 'inconnus', ''],
  ])('names the lobby %j "%s"', (lobby, salle, nom) => {
    expect(salleDepuisReponse({ lobby }).lobby).toMatchObject({ salle, nom });
  });
});

describe('the page\'s own texts on an English page', () => {
  it('writes the clan board\'s hover card in English', () => {
    const lignes = carteSurvol({ etat: 'lost', lieu: 'figma.com', semaine: { argent: { eur: 1200 } } }, { periode: 'semaine', etiquette: 'BOSS', argent: true });
    expect(lignes.map((l) => l.texte)).toEqual(['1st in the clan over the season', 'Dropped off', 'On Figma', 'Sales noted this week']);
    expect(lignes[3].valeur).toBe('€1,200');
    expect(carteSurvol({}, { periode: 'jour', etiquette: 'BROKIE' })[0].texte).toBe('last of the ranking shown');
  });

  // In the real window the user's own row read "not in game" while its hover card said "On Code".
  it.each([['off', []], ['pause', ['Paused']], ['live', ['In game', 'On Code']], ['meet', ['In a meeting', 'On Code']]])(
    'names the place in the hover card of a %s row only when its line could', (etat, attendu) => {
      expect(carteSurvol({ etat, lieu: 'Code' }, { periode: 'semaine', etiquette: null }).map((l) => l.texte)).toEqual(attendu);
    });

  it.each([
    [() => erreurDecision({ statut: 409 }), 'This request has already been decided.'],
    [() => erreurDecision({ statut: null }), 'Kavro isn’t answering. Check your connection, then try again.'],
    [() => erreurCapitaine({ statut: 404 }, 'retrait'), 'This message is no longer in the chat.'],
    [() => erreurCapitaine({ statut: 403 }, 'offre'), 'You’re no longer in this clan.'],
    [() => erreurCapitaine({ statut: 500 }, 'offre'), 'Not saved. Try again in a while.'],
    [() => libelleJetons([{ claude: 1 }, { codex: 2 }]), 'Claude and Codex tokens'],
  ])('%s says %s', (texte, attendu) => expect(texte()).toBe(attendu));
});

describe('a server text missing in the page language', () => {
  // The page's language, then the page's own text for it, then the other language, then the last resort.
  it.each([
    [{ fr: 'Millier', en: 'Thousand' }, 'en', 'Own', 'Thousand'],
    [{ fr: 'Millier' }, 'en', 'Thousand', 'Thousand'],
    [{ fr: 'Millier' }, 'en', '', 'Millier'],
    [{ fr: 'Millier', en: '  ' }, 'en', '', 'Millier'],
    [{ en: 'Thousand' }, 'fr', 'Millier', 'Millier'],
    [{ en: 'Thousand' }, 'fr', '', 'Thousand'],
    [{}, 'fr', '', 'millier'],
    [null, 'en', 'Own', 'Own'],
    ['Texte seul', 'en', 'Own', 'Texte seul'],
  ])('%j on a page in %s with its own text "%s" reads "%s"', (v, langue, propre, attendu) => {
    expect(texteSelonLangue(v, langue, propre, 'millier')).toBe(attendu);
  });

  it('names a member\'s trophy with the user\'s own list when the card has only the French', () => {
    const { vitrine } = carteDeJoueur(joueurLea, { lundi: '0000-00-00', aujourdhui: '9999-99-99' });
    expect(vitrine.map((t) => t.en ?? null)).toEqual([null, 'Early bird', null]);
    expect(vitrine.map((t) => nomDuTrophee(t, mesTrophees.trophies))).toEqual(['Machine', 'Early bird', 'Thousand']);
    expect(nomDuTrophee(vitrine[2], [])).toBe('Millier');
    expect(nomDuTrophee({ id: 'inconnu' }, mesTrophees.trophies)).toBe('inconnu');
  });

  it('names the other lobbies with the page\'s own jobs, whatever the language the server wrote them in', () => {
    const autres = (jobs) => salleDepuisReponse({ otherRooms: jobs.map((job) => ({ job, working: 1 })) }).autres.map((o) => o.job);
    expect(autres(salleFixture.otherRooms.map((o) => o.job))).toEqual(['Closers', 'Designers', 'Video editors', 'Coaches']);
    expect(autres(['monteurs', 'Codeurs', 'Développeur', 'Astronautes', ''])).toEqual(['video editors', 'Coders', 'Developers', 'Astronautes', '']);
  });
});
