import { describe, expect, it } from 'vitest';
import {
  annonceCelebration, basculerEpingle, cadeauFiche, cadeauxCelebration, cadresNiveaux, choisirEpingle, colonneSaison, compte, dureeHeures, figures, grilleJours, laSuite,
  lignes, normaliser, optionsMedaille, ouTuEnEs, parId, phraseSuite, prochains, pucesCelebration, rangeeFamille, ratio, reste, resteTexte, survol,
  tailleMedailleSeule, texteAutresRanges, texteParts, tierDuNiveau, tierSur, tropheeCelebre, tropheePanneau, unite, TOAST_EPINGLES_PLEINES,
} from '../../src/identite/trophees.js';
import { appliquerRegleSaison } from '../../src/identite/cadre.js';
import exemple from '../../src/identite/exemple.json';

const NBSP = '\u00a0';
// "~" marks a no-break space.
const N = (texte) => texte.replaceAll('~', NBSP);

// A small room: one family, a ladder of five and single trophies.
function salle(trophies, plus = {}) {
  return { families: [{ id: 'f', fr: 'F' }, { id: 'g', fr: 'G' }], trophies, ...plus };
}
const palier = (level, plus = {}) => ({ id: `p${level}`, family: 'f', group: 'compteur', level, tier: ['commun', 'rare', 'epique', 'legendaire', 'mythique'][level], fr: 'Compteur', valueFr: `${[10, 100, 500, 1000, 5000][level]} H`, ...plus });
const seul = (id, plus = {}) => ({ id, family: 'f', group: null, tier: 'rare', fr: id, ...plus });
const progres = (now, goal, fr = `${now} sur ${goal}`) => ({ progress: { now, goal, fr } });

describe('the next three trophies to win', () => {
  it('counts a ladder once, through its first level not won, and keeps the family order on ties', () => {
    const room = salle([
      palier(0, { earned: true }), palier(1, { earned: true }), palier(2, progres(104, 500)), palier(3, progres(104, 1000)), palier(4, progres(104, 5000)),
      seul('a', progres(1, 2)), seul('b', { family: 'g', ...progres(5, 10) }), seul('c', progres(9, 10)),
    ]);
    expect(prochains(room).map((t) => t.id)).toEqual(['c', 'a', 'b']);
    expect(prochains(room, 10).map((t) => t.id)).toEqual(['c', 'a', 'b', 'p2']);
  });

  it('leaves out trophies won, hidden, pending, numbered, with a goal of 0 or no progress', () => {
    const room = salle([
      seul('gagne', { earned: true, ...progres(1, 2) }),
      seul('cache', { secret: true, ...progres(1, 2) }),
      seul('attente', { pending: true, ...progres(1, 2) }),
      seul('numero', { numbered: true, ...progres(1, 2) }),
      seul('zero', progres(0, 0)),
      seul('rien'),
      seul('garde', progres(1, 4)),
    ]);
    expect(prochains(room).map((t) => t.id)).toEqual(['garde']);
  });

  it('takes the sample room\'s three closest', () => {
    expect(prochains(exemple.room).map((t) => t.id)).toEqual(['double-digits', 'thirty', 'forty']);
  });
});

describe('texts of hours, days and shares', () => {
  it.each([
    ['record 9,2 H sur 10 H', 'record 9~h~12 sur 10~h'],
    ['104 H sur 500 H', '104~h sur 500~h'],
    ['3 J', '3~jours'],
    ['30 J', '30~jours'],
    ['1 J', '1~jour'],
    ['1\u202f000 H', '1~000~h'],
    ['record 2,999 H', 'record 3~h'],
    ['ce mois : 62 H sur 100', 'ce mois : 62~h sur 100'],
    ['26 jours sur 30', '26 jours sur 30'],
    ['5 HEURES', '5 HEURES'],
  ])('"%s" reads "%s"', (brut, lu) => {
    expect(normaliser(brut)).toBe(N(lu));
  });

  it.each([
    [263.6666, 'H', 'Encore 263~h~40'],
    [2.999, 'H', 'Encore 3~h'],
    [0.8, 'H', 'Encore 0~h~48'],
    [5, 'J', 'Encore 5 jours d\'affilée'],
    [1, 'J', 'Encore 1 jour d\'affilée'],
    [0.4, 'J', 'Encore 1 jour d\'affilée'],
    [17.2, null, 'Encore 18'],
  ])('a remainder of %s (%s) reads "%s"', (reste, u, texte) => {
    const t = { valueFr: u ? `10 ${u}` : null, progress: { now: 0, goal: reste } };
    expect(resteTexte(t)).toBe(N(texte));
  });

  it('never writes 60 minutes', () => {
    expect(dureeHeures(1.9999)).toBe(N('2~h'));
    expect(dureeHeures(1.5)).toBe(N('1~h~30'));
  });

  it.each([
    [6.8, true, '6,8~%', '6,8~% l\'ont', '6,8~% des joueurs l\'ont, soit 2~584 joueurs', '6,8~%'],
    [0, true, '<0,1~%', '<0,1~%', 'Moins de 0,1~% des joueurs l\'ont', 'moins de 0,1~%'],
    [0, false, '0~%', 'personne ne l\'a encore', 'Personne ne l\'a encore', 'personne encore'],
    [null, true, '', '', '', ''],
  ])('a share of %s (won: %s)', (p, gagne, court, carte, panneau, dessus) => {
    const t = { ownedPercent: p, earned: gagne, owners: p ? 2584 : 0 };
    expect([texteParts(t), texteParts(t, 'carte'), texteParts(t, 'panneau'), texteParts(t, 'survol')]).toEqual([court, carte, panneau, dessus].map(N));
  });

  it('says "personne ne l\'a" under an unowned ladder level', () => {
    expect(texteParts({ ownedPercent: 0, earned: false }, 'palier')).toBe('personne ne l\'a');
  });
});

describe('a trophy of a tier the page does not know', () => {
  it('is drawn and ranked as commun, and the room still lists it', () => {
    const t = seul('neuf', { tier: 'galactique', earned: true });
    expect(tierSur(t.tier)).toBe('commun');
    expect(optionsMedaille(t, 32).tier).toBe('commun');
    expect(survol(t).lignes[0]).toEqual(['Rareté', 'COMMUN', 'commun']);
    const room = salle([t, seul('r', { earned: true, tier: 'rare' })]);
    expect(tropheePanneau(room, null).id).toBe('r');
    expect(lignes(room)[0].medailles.map((m) => m.t.id)).toEqual(['neuf', 'r']);
  });
});

describe('the room\'s counts and lines', () => {
  it('counts won trophies and the total when the server gives neither', () => {
    expect(compte(salle([seul('a', { earned: true }), seul('b')]))).toEqual({ gagnes: 1, total: 2 });
    expect(compte({ trophies: [], earnedCount: 23, total: 76 })).toEqual({ gagnes: 23, total: 76 });
  });

  it.each([
    ['tous', ['p0', 'p1', 's', 'x', 'y']],
    ['gagnes', ['p0', 'x']],
    ['agagner', ['p1', 's', 'y']],
    ['secrets', ['x', 'y']],
  ])('filter %s', (filtre, ids) => {
    const room = salle([palier(0, { earned: true }), palier(1), seul('s'), seul('x', { secret: true, earned: true }), seul('y', { secret: true })]);
    expect(lignes(room, filtre).flatMap((l) => l.medailles.map((m) => m.t.id))).toEqual(ids);
  });

  it('leaves a gap before each ladder that does not open its line, with "Tous" only', () => {
    const room = salle([seul('a'), palier(0), palier(1), seul('b'), { ...palier(0), id: 'q0', group: 'autre' }]);
    expect(lignes(room, 'tous')[0].medailles.filter((m) => m.ecart).map((m) => m.t.id)).toEqual(['p0', 'q0']);
    expect(lignes(room, 'agagner')[0].medailles.some((m) => m.ecart)).toBe(false);
    expect(lignes(salle([palier(0), seul('a')]), 'tous')[0].medailles.some((m) => m.ecart)).toBe(false);
  });

  it('writes the money family as declared', () => {
    expect(lignes(exemple.room).find((l) => l.famille.id === 'argent').compte).toBe('2 sur 4, déclaré');
  });
});

describe('the side panel\'s trophy', () => {
  const room = salle([
    seul('a', { tier: 'rare', earned: true, ownedPercent: 3 }),
    seul('b', { tier: 'epique', earned: true, ownedPercent: 9 }),
    seul('c', { tier: 'epique', earned: true, ownedPercent: 2 }),
    seul('d', { tier: 'rare', earned: true, fresh: true }),
    seul('e', { tier: 'rare', earned: true, fresh: true, ownedPercent: 40 }),
  ]);
  it.each([
    ['the selected one', room, 'b', 'b'],
    ['the "Neuf" one of the highest tier, the rarest first (a missing share counts 100)', room, null, 'e'],
    ['a selection the room lacks falls back', room, 'zz', 'e'],
    ['the won one by the same order', salle(room.trophies.map((t) => ({ ...t, fresh: false }))), null, 'c'],
    ['the first not hidden', salle([seul('h', { secret: true }), seul('i'), seul('j')]), null, 'i'],
  ])('%s', (_, r, sel, id) => {
    expect(tropheePanneau(r, sel).id).toBe(id);
  });

  it('has nothing to show in an empty room', () => {
    expect(tropheePanneau(salle([seul('h', { secret: true })]), null)).toBeNull();
  });
});

describe('pinning', () => {
  const room = (pinned) => ({ pinned });
  it('pins in the first empty slot and unpins from its slot', () => {
    expect(basculerEpingle(room(['a', null, 'c']), 'b')).toEqual({ pinned: ['a', 'b', 'c'] });
    expect(basculerEpingle(room(['a', 'b', 'c']), 'b')).toEqual({ pinned: ['a', null, 'c'] });
    expect(basculerEpingle({}, 'x')).toEqual({ pinned: ['x', null, null] });
  });

  it('refuses a fourth from the side panel or the detail', () => {
    expect(basculerEpingle(room(['a', 'b', 'c']), 'd')).toEqual({ refus: TOAST_EPINGLES_PLEINES });
  });

  it('drops the first pinned one for a fourth in the player card\'s pin mode', () => {
    expect(choisirEpingle(room(['a', 'b', 'c']), 'd')).toEqual(['b', 'c', 'd']);
    expect(choisirEpingle(room(['a', null, 'c']), 'd')).toEqual(['a', 'd', 'c']);
    expect(choisirEpingle(room(['a', 'b', 'c']), 'a')).toEqual([null, 'b', 'c']);
  });
});

describe('the celebration', () => {
  const room = salle([
    seul('a', { tier: 'rare', earned: true }),
    seul('b', { tier: 'epique', earned: true, ownedPercent: 3 }),
    seul('c', { tier: 'epique', earned: true, ownedPercent: 1.5 }),
    seul('d', { tier: 'epique', earned: true }),
  ]);

  it('celebrates the strongest unseen trophy, says it seen with the others later, once', () => {
    const unseen = ['a', 'b', 'c'];
    const t = tropheeCelebre(room, unseen, null);
    expect(t.id).toBe('c');
    const annonce = annonceCelebration(room, unseen, t, []);
    expect(annonce.message).toEqual({ type: 'seen', ids: ['c'], later: ['a', 'b'] });
    expect(texteAutresRanges(annonce.ranges.length)).toBe('2 autres trophées t\'attendent dans ta salle, marqués « Neuf ».');
    expect(annonceCelebration(room, unseen, t, annonce.dits)).toBeNull();
    const plus = annonceCelebration(room, [...unseen, 'd'], t, annonce.dits);
    expect(plus.message).toEqual({ type: 'seen', ids: ['c'], later: ['d'] });
  });

  it('counts a missing share as 101, skips ids the room lacks, keeps the trophy on screen', () => {
    expect(tropheeCelebre(room, ['d', 'b'], null).id).toBe('b');
    expect(tropheeCelebre(room, ['zz', 'a'], null).id).toBe('a');
    expect(tropheeCelebre(room, ['a', 'c'], 'a').id).toBe('a');
    expect(tropheeCelebre(room, ['zz'], null)).toBeNull();
    expect(annonceCelebration(room, ['a'], parId(room, 'a'), []).message).toEqual({ type: 'seen', ids: ['a'] });
    expect(texteAutresRanges(1)).toBe('Un autre trophée t\'attend dans ta salle, marqué « Neuf ».');
  });

  it.each([
    ['a share of 0, serial 1, no serialOf', { ownedPercent: 0, serial: 1 }, ['Mythique · 1er joueur de Kavro à l\'avoir', 'Gagné le 17 oct.']],
    ['a share and a numbered copy', { ownedPercent: 0.1, serial: 38, serialOf: 1200 }, ['Mythique · 0,1~% des joueurs l\'ont', 'N° 38 sur 1~200', 'Gagné le 17 oct.']],
    ['no share', { ownedPercent: null, serial: 22 }, ['Mythique · Prisme', '22e joueur de Kavro à l\'avoir', 'Gagné le 17 oct.']],
    ['a share of 0 and a full number', { ownedPercent: 0, serial: 3, serialOf: 10 }, ['Mythique · Moins de 0,1~% des joueurs l\'ont', 'N° 3 sur 10', 'Gagné le 17 oct.']],
  ])('chips with %s', (_, plus, puces) => {
    expect(pucesCelebration({ tier: 'mythique', earned: true, earnedOn: '2025-10-17T09:00:00Z', ...plus })).toEqual(puces.map(N));
  });
});

describe('the piece a trophy brings', () => {
  it.each([['commun', 'Une pièce commune dans ta salle'], ['rare', 'Une pièce rare dans ta salle'], ['epique', 'Une pièce épique dans ta salle'], ['mythique', 'Une pièce mythique dans ta salle']])(
    'a %s trophy: "%s"', (tier, texte) => {
      expect(cadeauxCelebration({ tier })[0]).toBe(texte);
      expect(cadeauFiche({ tier }).piece[0]).toBe(texte);
    },
  );
});

describe('the detail', () => {
  it.each([
    ['23 jours sur 30', 'jours'],
    ['104 H sur 500 H', 'H'],
    ['record : 2 blocs sur 4', 'blocs'],
    ['record 9,2 H sur 10 H', 'H'],
    ['cette semaine : tenu 3 jours sur 7', 'jours'],
    ['11 membres sur 20', 'membres'],
    ['3 sur 7', ''],
    ['tu es 8 740e', ''],
  ])('the unit of "%s" is "%s"', (fr, u) => {
    expect(unite({ progress: { fr } })).toBe(u);
  });

  it('counts friends for the special trophy', () => {
    expect([unite({ special: 'ambassadeur' }, 1), unite({ special: 'ambassadeur' }, 2)]).toEqual(['ami', 'amis']);
    expect(figures({ special: 'ambassadeur', progress: { now: 1, goal: 3, fr: '1 ami sur 3' } })[0]).toEqual(['2 AMIS', 'encore à amener avec ton lien']);
  });

  it('draws 26 days of 30 in a grid, day 26 today, and the day it is won', () => {
    const t = { progress: { now: 26, goal: 30, fr: '26 jours sur 30' } };
    const g = grilleJours(t, new Date(2025, 9, 13, 12));
    expect(g.jours).toHaveLength(30);
    expect(g.jours.filter((j) => j.fait)).toHaveLength(26);
    expect(g.jours.find((j) => j.aujourdhui).n).toBe(26);
    expect(g.texte).toBe('Encore 4 jours. Si tu tiens chaque jour, tu l\'as le vendredi 17 octobre.');
    expect(ouTuEnEs(t, new Date(2025, 9, 13)).aDroite).toBe('26 SUR 30 JOURS');
  });

  it('says "le 1er" and no date once nothing remains', () => {
    const g = grilleJours({ progress: { now: 6, goal: 7, fr: '6 jours sur 7' } }, new Date(2025, 10, 30, 12));
    expect(g.texte).toBe('Encore 1 jour. Si tu tiens chaque jour, tu l\'as le lundi 1er décembre.');
    expect(grilleJours({ progress: { now: 9, goal: 7, fr: '9 jours sur 7' } }).texte).toBe('Encore 0 jour.');
  });

  it('shows a bar for a day trophy with a goal of 92, and for other units', () => {
    expect(ouTuEnEs({ progress: { now: 13, goal: 92, fr: '13 jours sur 92' } }).barre).toBeCloseTo(13 / 92);
    expect(ouTuEnEs({ valueFr: '500 H', progress: { now: 104, goal: 500, fr: '104 H sur 500 H' } })).toMatchObject({ barre: 0.208, texte: N('104~h sur 500~h.') });
  });

  it.each([
    [{ earned: true, earnedOn: '2025-10-09' }, 'Gagné le 9 oct. Il reste dans ta salle à vie, même s\'il devient plus courant.'],
    [{ id: 'reflex', pending: true }, 'Kavro ne compte pas encore ce trophée. Tes retours après une alarme compteront dès la prochaine version.'],
    [{ id: 'dual-screen', pending: true }, 'Kavro ne compte pas encore ce trophée. Tes sessions avec l\'iPhone verrouillé compteront dès la prochaine version.'],
    [{ numbered: true }, 'Remis à la fin de la saison, d\'après le classement final, avec son numéro.'],
    [{ secret: true }, 'Secret : l\'indice suffit. Le nom se révèle le jour où tu le gagnes.'],
    [{}, 'Pas encore commencé.'],
  ])('"Où tu en es" for %j', (t, texte) => {
    expect(ouTuEnEs(t).texte).toBe(texte);
  });

  it('gives three figures at most', () => {
    expect(figures({ earned: true, serial: 1550, serialOf: 0, owners: 2584 })).toEqual([['N° 1~550', 'ton numéro, à vie'], ['2~584', 'joueurs l\'ont']].map(([a, b]) => [N(a), b]));
    expect(figures({ nextSerial: 533, owners: 1, progress: { now: 12, goal: 30, fr: '12 jours sur 30' } }))
      .toEqual([['N° 533', 'le numéro qui t\'attend si tu le gagnes'], ['18 JOURS', 'encore, si tu tiens'], ['1', 'joueur l\'a']]);
    expect(figures({ nextSerial: 1, owners: 0 })).toEqual([['N° 1', 'le numéro qui t\'attend si tu le gagnes']]);
  });

  it('shows the first eight items of the family and x\'s one when it is further', () => {
    const dix = salle(Array.from({ length: 10 }, (_, i) => seul(`t${i + 1}`)));
    expect(rangeeFamille(dix, parId(dix, 't10')).map((r) => r.t.id)).toEqual(['t1', 't2', 't3', 't4', 't5', 't6', 't7', 't8', 't10']);
    expect(rangeeFamille(dix, parId(dix, 't3')).map((r) => r.t.id)).toEqual(['t1', 't2', 't3', 't4', 't5', 't6', 't7', 't8', 't9']);
    const avecEchelle = salle([palier(0, { earned: true }), palier(1), palier(2), seul('z')]);
    expect(rangeeFamille(avecEchelle, parId(avecEchelle, 'z')).map((r) => r.t.id)).toEqual(['p1', 'z']);
    expect(rangeeFamille(avecEchelle, parId(avecEchelle, 'p2')).map((r) => [r.t.id, r.courant])).toEqual([['p2', true], ['z', false]]);
  });

  it('"La suite": the ladder\'s next level, else the lowest tier above, never a secret', () => {
    const room = salle([
      palier(0), palier(1),
      seul('rare'), seul('epique-secret', { tier: 'epique', secret: true }), seul('legende', { tier: 'legendaire', frDesc: 'Trente jours', ownedPercent: 1.4, ...progres(12, 30, '12 jours sur 30') }),
      seul('legende2', { tier: 'legendaire' }),
    ]);
    expect(laSuite(room, parId(room, 'p0')).id).toBe('p1');
    expect(laSuite(room, parId(room, 'p1'))).toBeNull();
    const s = laSuite(room, parId(room, 'rare'));
    expect(s.id).toBe('legende');
    expect(phraseSuite(s)).toBe(N('La suite : legende, trente jours, Légendaire, 1,4~% des joueurs. Où tu en es : 12 jours sur 30.'));
    expect(laSuite(room, parId(room, 'legende2'))).toBeNull();
  });

  it.each([[48, 30, 30], [10, 10, 24], [0, 0, 60], [undefined, 400, 60], [900, 500, 500]])('a lone medal in %s × %s is %s px', (W, H, w) => {
    expect(tailleMedailleSeule(W, H)).toBe(w);
  });
});

describe('the season column', () => {
  it('says progress texts shared by two trophies once, in its heading', () => {
    const room = appliquerRegleSaison(exemple.room);
    const c = colonneSaison(room);
    expect(c.ligne).toBe('Tu es dans les 23 % du haut, tous joueurs confondus · Tu es 8\u202f740e, tous joueurs confondus · Ton clan est 61e');
    expect(c.dits).toHaveLength(3);
    expect(c.compte).toBe('0 gagné sur 7');
  });

  // A place in a ranking is better the lower it is: its bar fills as the place nears the goal.
  it.each([
    ['season-top50', 1, null],
    ['season-top10', 10 / 23, null],
    ['season-top1', 1 / 8740, null],
    ['clan-elite', 10 / 61, null],
    ['clan-champion', 1 / 61, null],
    ['remontada', 312 / 500, 188],
  ])('%s: bar %s, remainder %s', (id, barre, resteAttendu) => {
    const t = parId(appliquerRegleSaison(exemple.room), id);
    expect(ratio(t)).toBeCloseTo(barre, 6);
    expect(reste(t)).toBe(resteAttendu);
    expect(ouTuEnEs(t).barre).toBeCloseTo(barre, 6);
  });

  it.each([
    ['tu es 1er', 1, 1, 1], ['tu es 3e', 3, 1, 1 / 3], ['ton clan est 12e, tous joueurs confondus', 12, 10, 10 / 12],
    ['tu es dans les 4,5 % du haut', 4.5, 10, 1], ['record : 312 places', 312, 500, 312 / 500], ['26 jours sur 30', 26, 30, 26 / 30],
    ['meilleur du clan : dans les 23 % du haut', 23, 10, 10 / 23], ['le clan est 61e', 61, 10, 10 / 61], ['meilleur du clan : 12 jours sur 30', 12, 30, 12 / 30],
  ])('"%s" (%s for %s) fills %s of its bar', (fr, now, goal, barre) => {
    expect(ratio({ progress: { now, goal, fr } })).toBeCloseTo(barre, 6);
  });
});

describe('the player\'s frame', () => {
  it.each([[1, 'commun'], [9, 'commun'], [10, 'rare'], [19, 'rare'], [20, 'epique'], [34, 'epique'], [35, 'legendaire'], [49, 'legendaire'], [50, 'mythique'], [120, 'mythique']])(
    'level %s has the %s frame', (niveau, tier) => {
      expect(tierDuNiveau(niveau)).toBe(tier);
    },
  );

  it('marks the frames passed, the player\'s own and the next one', () => {
    const c = cadresNiveaux({ level: 14, tier: 'rare', nextTier: 'epique', hoursToNext: 64 });
    expect(c.map((x) => x.statut)).toEqual(['✓ passé', 'le tien', '64 h de plus', 'niveau 35', 'niveau 50']);
    expect(c.map((x) => x.niveaux)).toEqual(['niveaux 1 à 9', 'niveaux 10 à 19', 'niveaux 20 à 34', 'niveaux 35 à 49', 'niveaux 50 et plus']);
    expect(cadresNiveaux({ level: 14, tier: 'rare', nextTier: 'epique' })[2].statut).toBe('niveau 20');
  });
});
