import { describe, expect, it, vi } from 'vitest';
import { etatLockin, formulaireLockin, erreurDeLancement } from '../../../src/principale/logique/clan/lockin.js';
import { messageDeRelance, signesRestants, corpsDeRelance, apresRelanceMail, erreurRelanceMail, etatRelancesMail } from '../../../src/principale/logique/clan/relance-mail.js';
import { desambiguer, cleDeNom } from '../../../src/principale/ecrans/clan/noms.js';
import { carteRivale, miniClassement } from '../../../src/principale/ecrans/clan/rival.js';
import { texteTokens, trierTableau, pagination, phraseEnDirect, etiquetteDe, changementDeRang, ligneDuJoueur } from '../../../src/principale/logique/clan/tableau.js';
import { nomDeLieu } from '../../../src/principale/logique/clan/lieux.js';
import { teteDuChat, texteEncaissement, actionsDuMessage } from '../../../src/principale/logique/clan/chat.js';
import { choisirVue } from '../../../src/principale/ecrans/clan/vue.js';
import { objectifDuClan, lundiACelebrer, vusApres, recordsDuClan } from '../../../src/principale/logique/clan/objectif.js';
import { faitsDuClan, entreeDuClan, ligneArriveeMaison, erreurCapitaine, texteDemandeEnvoyee } from '../../../src/principale/logique/clan/tete.js';
import { creerChercheur } from '../../../src/principale/ecrans/clan/chercheur.js';
import { axeDesBandes, graduations, modeleDeBande, duelDeLaSemaine, tropheesDeLaSalle, carteDeJoueur } from '../../../src/principale/logique/clan/tiroir.js';
import { ordonnerClans } from '../../../src/principale/logique/salle/clans.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

const N = '\u00a0';
const dix = new Date(2026, 2, 4, 10, 0, 0).getTime();

describe('lock-in state', () => {
  const lockin = { id: 7, state: 'planned', startsAt: dix / 1000, endsAt: dix / 1000 + 7200, canJoin: true, joined: false };
  it.each([
    ['a clan of one member never has one', { membres: 1, lockin, maintenantMs: dix }, ''],
    ['none yet: one can be launched', { membres: 4, lockin: null, maintenantMs: dix }, 'lancer'],
    ['no joinUntil: joinable at startsAt + 600 s', { membres: 4, lockin, maintenantMs: dix + 600000 }, 'rejoindre'],
    ['… but not 1 s later', { membres: 4, lockin, maintenantMs: dix + 601000 }, 'encours'],
    ['joinUntil given in milliseconds', { membres: 4, lockin: { ...lockin, joinUntil: dix + 900000 }, maintenantMs: dix + 800000 }, 'rejoindre'],
    ['cancelled: a new one can be launched', { membres: 4, lockin: { ...lockin, state: 'cancelled' }, maintenantMs: dix }, 'lancer'],
    ['past its end', { membres: 4, lockin, maintenantMs: dix + 7201000 }, 'lancer'],
    ['joined', { membres: 4, lockin: { ...lockin, joined: true }, maintenantMs: dix + 3600000 }, 'encours'],
  ])('%s', (_, entree, attendu) => expect(etatLockin(entree)).toBe(attendu));

  it('the launch form: bonus, common pause and join limit of a 2-hour session in 10 min', () => {
    const f = formulaireLockin({ heures: 2, depart: 10, bonusRestants: 1, maintenantMs: dix });
    expect(f).toEqual({ bonus: '+12 min de bonus chacun', pause: '10 min à 11\u00a0h\u00a010', rejoindre: 'jusqu\'à 10\u00a0h\u00a020', resume: 'Session de 10\u00a0h\u00a010 à 12\u00a0h\u00a010. Le clan voit qui est dedans et qui décroche.' });
    const sans = formulaireLockin({ heures: 1, depart: 0, bonusRestants: 0, maintenantMs: dix });
    expect([sans.bonus, sans.pause, sans.resume]).toEqual(['déjà pris 2 fois aujourd\'hui', null, 'Cette session se lance normalement, sans bonus.']);
    expect([erreurDeLancement({ statut: null }), erreurDeLancement({ statut: 409 }), erreurDeLancement({ statut: 500, erreur: 'boom' })])
      .toEqual(['Kavro ne répond pas. Vérifie ta connexion, puis réessaie.', 'Une session de groupe est déjà prévue.', 'boom']);
  });
});

describe('e-mail nudges', () => {
  it('281 characters: 0 left, the first 280 sent', () => {
    const t = 'a'.repeat(281);
    expect(signesRestants(t)).toBe(0);
    expect(corpsDeRelance({ clan: 'c', membre: 'M', texte: t }).message).toBe('a'.repeat(280));
  });
  it('an emoji across the limit is kept whole, outside', () => {
    expect(messageDeRelance(`${'a'.repeat(279)}😀b`)).toBe('a'.repeat(279));
    expect(messageDeRelance(`${'a'.repeat(278)}😀b`)).toBe(`${'a'.repeat(278)}😀`);
  });
  it('line endings become "\\n", the text is trimmed; empty → no message key', () => {
    expect(messageDeRelance('  salut\r\nça va\r  ')).toBe('salut\nça va');
    expect(corpsDeRelance({ clan: 'c', membre: 'M', texte: '  \r\n ' })).toEqual({ clan: 'c', member: 'M', lang: 'fr' });
  });
  it('after a send: the reply\'s left (never above the per-day count), else one less; the member marked', () => {
    const etat = etatRelancesMail({ perDay: 3, left: 2, mailedToday: [] });
    expect(apresRelanceMail(etat, { left: 9, at: 50 }, 'LEA').reste).toBe(3);
    const apres = apresRelanceMail(etat, {}, 'LEA', 77);
    expect([apres.reste, apres.envoyes.LEA]).toEqual([1, 77]);
  });
  it.each([
    [{ raison: 'mail_nudge_off', statut: 409 }, 'Léa a coupé les relances par e-mail. La relance dans l\'app marche toujours.'],
    [{ raison: 'mail_nudge_limit', statut: 429 }, 'Tu as déjà envoyé tes 3 relances par e-mail aujourd\'hui. Elles reviennent demain.'],
    [{ raison: null, statut: null }, 'Pas envoyé : Kavro ne répond pas. Réessaie dans un moment.'],
    [{ raison: null, statut: 404 }, 'Léa n\'est plus dans ce clan.'],
    [{ raison: null, statut: 429 }, 'Trop de relances par e-mail pour aujourd\'hui. Réessaie demain.'],
    [{ raison: null, statut: 500 }, 'Pas envoyé. Réessaie dans un moment.'],
  ])('refusal %o', (erreur, texte) => expect(erreurRelanceMail(erreur, { nom: 'Léa', etat: { parJour: 3, max: 280 } })).toBe(texte));
});

describe('namesakes', () => {
  const membres = [
    { code: 'MOI', nom: 'Toi', moi: true },
    { code: 'A1', nom: 'Léa', handle: 'lea-m' },
    { code: 'B2', nom: 'LEA ', tag: 'KX' },
    { code: 'C3', nom: 'Hugo', handle: 'hugo' },
  ];
  it('accent and case twins are both suffixed; others and the user are not', () => {
    const nom = desambiguer(membres, [{ code: 'MOI', auteur: 'Léa', moi: true }, { code: null, auteur: 'Kavro', systeme: true }]);
    expect(membres.map(nom)).toEqual(['Toi', 'Léa · lea-m', 'LEA  · KX', 'Hugo']);
    expect(nom({ code: 'MOI', nom: 'Léa', moi: true })).toBe('Léa');
  });
  it('a handle that is not valid falls back to the tag; a tag with I, O, 0 or 1 is none', () => {
    const nom = desambiguer([{ code: 'A', nom: 'Sam', handle: 'S!', tag: 'AB2' }, { code: 'B', nom: 'sam', tag: 'IO1' }]);
    expect([nom({ code: 'A', nom: 'Sam', handle: 'S!', tag: 'AB2' }), nom({ code: 'B', nom: 'sam', tag: 'IO1' })]).toEqual(['Sam · AB2', 'sam']);
  });
  it('the same person in the board and the chat is one person', () => {
    const nom = desambiguer([{ code: 'A', nom: 'Zoé Lin' }], [{ code: 'A', auteur: 'zoe lin', handle: 'zoe' }]);
    expect(nom({ code: 'A', nom: 'Zoé Lin', handle: 'zoe' })).toBe('Zoé Lin');
    expect(cleDeNom('  Ｚoé   LIN ')).toBe('zoe lin');
  });
});

describe('rival card and mini-ranking', () => {
  const rangs = (lignes) => ordonnerClans(lignes.map(([id, moyenne, mien]) => ({ id, name: id, memberCount: 4, totalRealSeconds: moyenne * 4, averageRealSeconds: moyenne, isMine: mien })));
  it('second with 6 min per member against 10: "+5 MIN / MEMBRE"', () => {
    const c = carteRivale({ lignes: rangs([['Loups', 600], ['Forge', 360, true]]), idClan: 'Forge' });
    expect(c).toMatchObject({ genre: 'rival', titre: 'CLAN RIVAL', ligne: 'Loups, une place au-dessus', grand: `+5${N}MIN / MEMBRE`, sous: 'pour les passer, avant dimanche 23 h 59' });
    expect(c.detail).toBe(`10${N}min par membre contre 6${N}min pour vous · 2e des clans`);
  });
  it('first, tied to the minute, on a Sunday', () => {
    const c = carteRivale({ lignes: rangs([['Forge', 3630, true], ['Loups', 3601]]), idClan: 'Forge', dimanche: true });
    expect(c).toMatchObject({ genre: 'egalite', titre: '1ER DES CLANS', or: true, grand: 'À ÉGALITÉ', sous: 'à la minute près, jusqu\'à ce soir 23 h 59' });
  });
  it('alone, and outside the ranking with two members', () => {
    expect(carteRivale({ lignes: rangs([['Forge', 3600, true]]), idClan: 'Forge' })).toMatchObject({ genre: 'seul', ligne: 'Premier de Kavro', detail: `1${N}h${N}00 par membre cette semaine, seul clan classé` });
    const hors = ordonnerClans([{ id: 'F', name: 'Forge', memberCount: 2, totalRealSeconds: 7200, isMine: true }]);
    expect(carteRivale({ lignes: hors, idClan: 'F', rangSaison: 4 })).toEqual({ genre: 'hors', titre: 'HORS CLASSEMENT', explication: ['Forge entre au classement dès 3 membres.', 'Ton clan en a 2 : invite un joueur pour y entrer. 4e des clans cette saison.'] });
    expect(carteRivale({ lignes: ordonnerClans([{ id: 'F', name: 'Forge', memberCount: 5, isMine: true }]), idClan: 'F' })).toBeNull();
  });
  it('the mini-ranking puts the user second when it can', () => {
    const l = rangs([['A', 900], ['B', 800], ['C', 700, true], ['D', 600], ['E', 500]]);
    expect(miniClassement({ lignes: l, idClan: 'C' }).rangs.map((r) => r.id)).toEqual(['B', 'C', 'D']);
    expect(miniClassement({ lignes: rangs([['A', 900, true], ['B', 800]]), idClan: 'A' }).ligne).toBe(`2${N}min d'avance par membre sur B`);
    expect(miniClassement({ lignes: rangs([['A', 900], ['B', 800], ['C', 700, true]]), idClan: 'C' }).rangs.map((r) => r.id)).toEqual(['A', 'B', 'C']);
  });
});

describe('board', () => {
  it.each([[0, '0'], [999, '999'], [1000, '1k'], [1999, '1k'], [999999, '999k'], [1000000, '1M'], [1500000, '1,5M'], [2049999, '2M'], [null, '—']])('tokens %s → %s', (n, t) => expect(texteTokens(n)).toBe(t));

  const membre = (code, secondes, tokens, moi = false) => ({ code, nom: code, moi, semaine: { secondes, tokens }, jour: { secondes: 0 } });
  it('sorts by time, or by tokens with members without tokens last', () => {
    const l = [membre('A', 10, null), membre('B', 30, 5), membre('C', 20, 50)];
    expect(trierTableau(l, 'semaine').map((m) => m.code)).toEqual(['B', 'C', 'A']);
    expect(trierTableau(l, 'semaine', 'tokens').map((m) => m.code)).toEqual(['C', 'B', 'A']);
  });
  it('61 members: 60 rows, "1 autre membre", one click shows all 61', () => {
    const l = Array.from({ length: 61 }, (_, i) => membre(`M${i}`, 1000 - i, null, i === 60));
    const p = pagination(l);
    expect([p.visibles.length, p.suite.autres, p.suite.lien, p.suite.info]).toEqual([60, '1 autre membre', 'Toi : 61e sur 61 · Voir la suite ›', 'Montre 1 membre de plus']);
    expect(pagination(l, 60 + p.suite.plus)).toEqual({ visibles: l, suite: null });
  });
  it.each([
    [{ etat: 'live', lieu: 'www.youtube.com' }, 'en game sur YouTube'],
    [{ etat: 'live', sitesCaches: { count: 2 } }, 'en game, site caché'],
    [{ etat: 'meet', lieu: 'meet.google.com' }, 'en réunion sur Google Meet'],
    [{ etat: 'lost', lieu: 'news.ycombinator.com', minutes: 7 }, `sur Ycombinator depuis 7${N}min`],
    [{ etat: 'lost', minutes: 75 }, `décroché depuis 1${N}h${N}15`],
    [{ etat: 'off', phrase: 'pas en game' }, 'pas en game'],
  ])('live phrase %o', (m, t) => expect(phraseEnDirect(m)).toBe(t));
  it('places: brands, the label before the last dot, anything else unchanged', () => {
    expect(['app.hubspot.com', 'notion.so', 'Figma', 'twitter.com'].map(nomDeLieu)).toEqual(['HubSpot', 'Notion', 'Figma', 'X']);
  });
  it('tags, rank change and the user\'s lines', () => {
    expect([etiquetteDe({ boss: true }, 0, 5), etiquetteDe({}, 4, 5), etiquetteDe({}, 1, 2)]).toEqual(['BOSS', 'BROKIE', null]);
    expect(changementDeRang(5, 2)).toMatchObject({ texte: '▲ 3', info: 'Monté de 3 places depuis la semaine dernière (5e)' });
    expect(changementDeRang(1, 2)).toMatchObject({ texte: '▼ 1', info: 'Descendu de 1 place depuis la semaine dernière (1er)' });
    const l = [membre('Léa', 7260, null), { ...membre('Toi', 3600, null, true), rangAvant: 3 }, membre('Sam', 1800, null)];
    expect(ligneDuJoueur(l, 'semaine', 'heures')).toEqual({ dessus: `1${N}h${N}02 pour passer Léa`, dessous: `à 1${N}h${N}01 de Léa · 3e la semaine dernière` });
    expect(ligneDuJoueur([l[1], l[2]], 'semaine', 'heures').dessous).toBe(`30${N}min d'avance sur Sam · 3e la semaine dernière`);
    // "à 1 h 58 de 3 · عبد… e la semaine dernière": a right-to-left name ends before the rank that follows it.
    const arabe = [membre('عبد الله', 7260, null), l[1]];
    expect(ligneDuJoueur(arabe, 'semaine', 'heures')).toEqual({ dessus: `1${N}h${N}02 pour passer \u2068عبد الله\u2069`, dessous: `à 1${N}h${N}01 de \u2068عبد الله\u2069 · 3e la semaine dernière` });
  });
});

describe('chat', () => {
  it.each([['Forge', 'Le chat de Forge', 'Écrire à Forge'], ['Les Loups', 'Le chat des Loups', 'Écrire aux Loups'], ['le Cercle', 'Le chat du Cercle', 'Écrire au Cercle'],
    // The name alone is isolated: "de" inside the isolate made a right-to-left name's line run left to right.
    ['١ للمبرمجين', 'Le chat de \u2068١ للمبرمجين\u2069', 'Écrire à \u2068١ للمبرمجين\u2069'],
    ['les נמרים', 'Le chat des \u2068נמרים\u2069', 'Écrire aux \u2068נמרים\u2069']])('%s', (nom, titre, champ) => {
    expect(teteDuChat(nom)).toEqual({ titre, champ });
  });
  it('a house clan reads its own head; cash lines drop the bag and the author', () => {
    expect(teteDuChat('Maison 12', true)).toEqual({ titre: 'Le chat du clan', champ: 'Écrire au clan' });
    expect(texteEncaissement('💰 Léa a collecté 500 € de cash', 'Léa Martin')).toBe('a collecté 500 € de cash');
  });
  it('actions: never on one\'s own or Kavro\'s messages, no second report', () => {
    const droits = { capitaine: true, signaler: true, bloquer: true, signales: new Set([2]) };
    expect(actionsDuMessage({ id: 1, code: 'A' }, droits)).toEqual({ retirer: true, signaler: true, bloquer: true });
    expect(actionsDuMessage({ id: 2, code: 'A' }, droits).signaler).toBe(false);
    expect(actionsDuMessage({ id: 3, systeme: true }, droits)).toEqual({ retirer: false, signaler: false, bloquer: false });
  });
});

describe('clan view', () => {
  const f = { trophyRoom: true, clanFinder: false, clanCrest: true };
  it.each([
    ['classic while the clans ranking is open', { classementOuvert: true, fonctions: f, aUnClan: true, hote: { texte: true } }, { genre: 'classique', sousVue: 'custom' }],
    ['trophy room showcase without a clan', { fonctions: f, aUnClan: false, hote: {} }, { genre: 'salle', sousVue: '', entete: null }],
    ['the finder instead with clanFinder', { fonctions: { ...f, clanFinder: true }, aUnClan: false, hote: {} }, { genre: 'classique', sousVue: 'liste' }],
    ['the forge', { fonctions: f, aUnClan: true, hote: { clan: 'forge' } }, { genre: 'forge', sousVue: '' }],
    ['the clan\'s text asked from the forge', { fonctions: f, aUnClan: true, hote: { clan: 'forge', texte: true }, sousVue: 'semaine' }, { genre: 'classique', sousVue: 'custom' }],
    ['the board', { fonctions: f, aUnClan: true, hote: {}, sousVue: 'chat' }, { genre: 'classique', sousVue: 'chat' }],
    ['the clan list when the trophy room asked for search', { fonctions: f, aUnClan: true, hote: { clanClassique: true } }, { genre: 'classique', sousVue: 'liste' }],
  ])('%s', (_, ctx, attendu) => expect(choisirVue(ctx)).toEqual(attendu));
});

describe('goal, celebration and records', () => {
  const v = { shown: true, clanId: 'c', monday: '2026-03-02', hours: 40, targetHours: 49.6, seconds: 144000, leftSeconds: 36000, daysLeft: 2, reached: true, lastWeek: { monday: '2026-02-23', hours: 51, targetHours: 50, reached: true } };
  it('progress and the celebration gate', () => {
    const o = objectifDuClan(v);
    expect([o.cible, o.progres]).toEqual([50, 80]);
    expect(objectifDuClan({ ...v, shown: false })).toBeNull();
    expect(lundiACelebrer(o, ['2026-02-23'], new Date(2026, 2, 8, 17, 59))).toBeNull();
    expect(lundiACelebrer(o, ['2026-02-23'], new Date(2026, 2, 8, 18, 0))).toEqual({ lundi: '2026-03-02', heures: 40 });
    expect(lundiACelebrer(o, [], new Date(2026, 2, 4, 9))).toEqual({ lundi: '2026-02-23', heures: 51 });
    expect(vusApres(['1', '2', '3', '4', '5', '6', '7', '8'], '9')).toEqual(['2', '3', '4', '5', '6', '7', '8', '9']);
  });
  it('records of another clan are ignored; the holder is "Toi" for the user', () => {
    const r = { clanId: 'c', bestDay: { name: 'Camille', code: 'MOI', seconds: 40000, date: '2026-03-01' }, bestWeek: { name: 'Léa', seconds: 0 } };
    expect(recordsDuClan(r, 'c', 'MOI').map((x) => [x.titre, x.qui, x.date])).toEqual([['Meilleure journée', 'Toi', ', le 1er mars']]);
    expect(recordsDuClan({ ...r, clanId: 'x' }, 'c', 'MOI')).toEqual([]);
  });
});

describe('head', () => {
  it('a house clan of 20 with capacity 20 is full; the week rank comes second', () => {
    expect(faitsDuClan({ n: 20, maison: { capacite: 20 }, rangSemaine: 3 }).map((f) => f.texte)).toEqual(['20 membres sur 20', '3e des clans', 'Complet']);
    expect(faitsDuClan({ n: 1, entree: 'cand', rangSaison: 1 }).map((f) => f.texte)).toEqual(['1 membre', 'Sur candidature', '1er des clans cette saison']);
    // Nothing read yet (offline from the start): no member count is made up.
    expect(faitsDuClan({ n: null, entree: 'inv' }).map((f) => f.texte)).toEqual(['Sur invitation']);
  });
  // The clans list's "open: false" says neither "on invitation" nor "on application": without
  // the clan's own look (offline) the header says no entry mode rather than a made-up one.
  it.each([
    ['the look says on application', { entry: 'cand' }, { ouvert: false }, ['4 membres', 'Sur candidature']],
    ['the look says open', { entry: 'open' }, { ouvert: false }, ['4 membres', 'Ouvert à tous']],
    ['no look, the list says open', null, { ouvert: true }, ['4 membres', 'Ouvert à tous']],
    ['no look, the list says not open', null, { ouvert: false }, ['4 membres']],
    ['a look without an entry mode', { motto: 'x' }, { ouvert: false }, ['4 membres']],
  ])('entry mode: %s', (_, look, clan, faits) => {
    expect(faitsDuClan({ n: 4, entree: entreeDuClan(look, clan) }).map((f) => f.texte)).toEqual(faits);
  });
  it('the house arrival line within 24 h', () => {
    const maintenant = Date.now();
    const membres = [{ etat: 'live' }, { etat: 'off' }, { etat: 'meet' }];
    expect(ligneArriveeMaison({ maison: { arriveeA: maintenant - 3600000, apresPlein: true }, nomClan: 'Maison 7', membres, maintenantMs: maintenant }))
      .toBe('Le premier clan de la semaine est complet, tu entres dans Maison 7 : 3 joueurs, dont 2 en game.');
    expect(ligneArriveeMaison({ maison: { arriveeA: (maintenant - 90000000) / 1000 }, nomClan: 'M', membres, maintenantMs: maintenant })).toBeNull();
  });
  it('captain and message removal errors', () => {
    expect(erreurCapitaine({ statut: 403, erreur: 'cannot hide system message' }, 'retrait')).toBe('Les messages de Kavro restent dans le chat.');
    expect(erreurCapitaine({ statut: 404, inconnue: true }, 'capitaine')).toBe('Kavro ne connaît pas encore le chef de la semaine. Réessaie après la mise à jour.');
    expect(erreurCapitaine({ statut: 400 }, 'capitaine')).toBe('Seul un clan Maison a un chef de la semaine.');
    expect(texteDemandeEnvoyee(Date.now() / 1000 - 7200)).toBe('Demande envoyée il y a 2\u00a0h');
  });
});

describe('clan finder', () => {
  const minuterie = { setTimeout: (f, ms) => setTimeout(f, ms), clearTimeout: (id) => clearTimeout(id) };
  it('drops a reply that comes after a newer search, and appends only new rows', async () => {
    const attentes = [];
    const lire = (chemin, q) => new Promise((ok) => attentes.push({ q, ok }));
    const etat = {};
    const c = creerChercheur(etat, { lire, minuterie });
    const vieille = c.chercher({ q: 'for' });
    const neuve = c.chercher({ q: 'forge' });
    attentes[1].ok({ ok: true, v: { rows: [{ id: 1, name: 'Forge' }], page: 0, pages: 2 } });
    attentes[0].ok({ ok: true, v: { rows: [{ id: 9, name: 'Fort' }], page: 0, pages: 1 } });
    expect([await neuve, await vieille]).toEqual([true, false]);
    expect(etat.lignes.map((l) => l.nom)).toEqual(['Forge']);
    const suite = c.plus();
    attentes[2].ok({ ok: true, v: { rows: [{ id: 1, name: 'Forge' }, { id: 2, name: 'Forge 2' }], page: 1, pages: 2 } });
    await suite;
    expect([etat.lignes.map((l) => l.nom), attentes[2].q.page, c.peutPlus()]).toEqual([['Forge', 'Forge 2'], 1, false]);
  });
  it('gives up after 3 s', async () => {
    const etat = {};
    const c = creerChercheur(etat, { lire: () => new Promise(() => {}), delaiMs: 20, minuterie });
    expect(await c.chercher({ q: 'x' })).toBe(false);
    expect(etat.lu).toBe('echec');
  });
});

describe('drawer', () => {
  const jour = '2026-03-04';
  const t = (h, m = 0) => new Date(2026, 2, 4, h, m).getTime() / 1000;
  it('both bands on one axis, widened to an even span; 08–20 without bands', () => {
    const lui = modeleDeBande([{ kind: 'work', start: t(6, 30), end: t(9) }, { kind: 'lost', start: t(9), end: t(9, 20) }], jour, t(21));
    const moi = modeleDeBande([{ kind: 'work', start: t(10), end: t(20, 30) }], jour, t(21));
    expect(axeDesBandes(lui, moi)).toEqual({ a0: 6, a1: 22 });
    expect(axeDesBandes(null, null)).toEqual({ a0: 8, a1: 20 });
    expect(lui.sitesCaches).toBe(true);
    expect(modeleDeBande([], jour)).toBeNull();
  });
  it.each([
    // axis, hours marked: a whole day is marked every 4 hours, so its "10:00" marks keep apart
    [{ a0: 8, a1: 20 }, [8, 10, 12, 14, 16, 18, 20]],
    [{ a0: 6, a1: 22 }, [6, 9, 12, 15, 18, 21]],
    [{ a0: 0, a1: 24 }, [0, 4, 8, 12, 16, 20, 24]],
  ])('the axis %o marks the hours %o, each where its hour falls', (axe, heures) => {
    const g = graduations(axe);
    expect(g.map((x) => x.h)).toEqual(heures);
    for (const { h, place } of g) expect(place).toBeCloseTo((h - axe.a0) / (axe.a1 - axe.a0));
  });
  it('the week duel by whole minutes, each side at least a minute', () => {
    expect(duelDeLaSemaine({ moi: 3659, lui: 3600, nom: 'Léa' })).toMatchObject({ texte: 'à égalité' });
    expect(duelDeLaSemaine({ moi: 0, lui: 7200, nom: 'Léa', declare: 600 })).toMatchObject({ texte: `Léa a 2${N}h${N}00 d'avance`, declare: ` + 10${N}min notée à la main, hors classement` });
    expect(duelDeLaSemaine({ moi: 0, lui: 0, nom: 'x' }).part).toBe(0.5);
  });
  it('player card and trophy room shapes', () => {
    expect(carteDeJoueur({ code: 'A', name: 3 }, { lundi: jour, aujourdhui: jour })).toBeNull();
    const c = carteDeJoueur({ code: 'A', name: 'Léa', level: { level: 12 }, weekTitle: 'boss', redScreensHidden: true, days: [{ date: '2026-03-02', realSeconds: 100, seconds: 9 }, { date: '2026-02-28', seconds: 999 }] }, { lundi: '2026-03-02', aujourdhui: jour });
    expect([c.niveau, c.titreSemaine, c.semaine, c.rougesCaches]).toEqual([12, 'boss', 100, true]);
    expect(tropheesDeLaSalle({})).toBeNull();
    expect(tropheesDeLaSalle({ trophies: [{ id: 'a', earned: true }, { id: 'b', earned: true, ownedPct: 40 }, { id: 'c', earned: true, ownedPct: 2 }, { id: 'd' }] }).map((x) => x.id)).toEqual(['c', 'b', 'a']);
  });
});
