import { describe, expect, it, vi } from 'vitest';
import {
  absenceEntre, avancerOffre, doitDemanderAbsence, ouvrirOffre, rendusDuJour, resteOffre, resultatAbsence, resultatRendu, suivreRetourRapide, texteQuestion,
} from '../../src/barre/offres.js';
import { secondesARendre } from '../../src/shared/rendu.js';

// These checks read the French texts of the pages.
vi.mock('../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

const NBSP = '\u00a0';
const T0 = 1_000_000_000_000;

describe('seconds given back', () => {
  it.each([[270, 270], [299, 299], [300, 300], [400, 300], [269, 180], [200, 180], [160, 160], [150, 150], [0, 0]])('a red screen that took %s s gives back %s s', (retire, rendu) => {
    expect(secondesARendre(retire)).toBe(rendu);
  });

  it('never gives back more than was taken, and nothing under 150 s', () => {
    for (let retire = 150; retire < 600; retire++) expect(ouvrirOffre({ retire, faits: 0, maintenant: T0 }).sec).toBeLessThanOrEqual(retire);
    expect(ouvrirOffre({ retire: 149, faits: 0, maintenant: T0 })).toBeNull();
  });
});

describe('give-back offer', () => {
  it('counts down 15 s after a quick return and closes at 0', () => {
    const o = ouvrirOffre({ retire: 400, faits: 1, apresEcranFini: false, maintenant: T0 });
    expect(o).toMatchObject({ attend: false, total: 15, sec: 300, faits: 1 });
    expect(resteOffre(o, T0 + 4000)).toBe(11);
    expect(avancerOffre(o, { maintenant: T0 + 14000, inactif: 0 })).toBe(o);
    expect(avancerOffre(o, { maintenant: T0 + 15000, inactif: 0 })).toBeNull();
    expect(texteQuestion(o)).toEqual({
      titre: 'C\'était du boulot ?', compte: '1 sur 3 aujourd\'hui',
      ligne: `−5${NBSP}min retirées par l'écran rouge. Rendues, elles comptent dans ta journée et ton clan le voit.`,
    });
  });

  it.each([
    [40, 5, 'a return 5 s ago starts a 30 s countdown', { attend: false, retourA: 35, total: 30 }],
    [40, 32, 'a return 32 s ago closes the offer', null],
    [40, 45, 'still away: keeps waiting', { attend: true, retourA: null }],
    [7200, 7300, 'two hours without a return close it', null],
  ])('after a red screen ended the session: %s s after opening, idle %s s: %s', (e, inactif, _, attendu) => {
    const o = ouvrirOffre({ retire: 600, faits: 0, apresEcranFini: true, maintenant: T0 });
    expect(o.attend).toBe(true);
    const suite = avancerOffre(o, { maintenant: T0 + e * 1000, inactif });
    if (attendu === null) expect(suite).toBeNull();
    else expect(suite).toMatchObject(attendu);
  });

  it('closes the waiting countdown 30 s after the return', () => {
    const o = avancerOffre(ouvrirOffre({ retire: 600, faits: 0, apresEcranFini: true, maintenant: T0 }), { maintenant: T0 + 40000, inactif: 5 });
    expect(avancerOffre(o, { maintenant: T0 + 69000, inactif: 0 })).not.toBeNull();
    expect(avancerOffre(o, { maintenant: T0 + 70000, inactif: 0 })).toBeNull();
  });

  it('shows the daily limit for 6 s when 3 give-backs were used', () => {
    const o = ouvrirOffre({ retire: 600, faits: 3, apresEcranFini: true, maintenant: T0 });
    expect(o.plein).toBe(true);
    expect(avancerOffre(o, { maintenant: T0 + 5999, inactif: 0 })).toBe(o);
    expect(avancerOffre(o, { maintenant: T0 + 6000, inactif: 0 })).toBeNull();
  });

  it.each([
    [{ reponse: { seconds: 300, returned: 2 } }, `5${NBSP}min rendues · 2 sur 3 aujourd'hui`, true],
    [{ reponse: { seconds: 300 } }, `5${NBSP}min rendues · 2 sur 3 aujourd'hui`, true],
    [{ erreur: { erreur: 'conflit', statut: 409 } }, '3 sur 3 aujourd\'hui', false],
    [{ erreur: { erreur: 'panne', statut: 500 } }, 'Pas enregistré', false],
  ])('answer %o shows %s for 2.5 s', (issue, texte, ecrire) => {
    const o = ouvrirOffre({ retire: 400, faits: 1, maintenant: T0 });
    const r = resultatRendu(o, issue, T0 + 1000);
    expect(r.offre.fait).toBe(texte);
    expect(r.ecrireDeclaration).toBe(ecrire);
    expect(avancerOffre(r.offre, { maintenant: T0 + 3499, inactif: 0 })).not.toBeNull();
    expect(avancerOffre(r.offre, { maintenant: T0 + 3500, inactif: 0 })).toBeNull();
  });

  it('reads the count of give-backs used today', () => {
    expect(rendusDuJour({ returned: 2, returnedToday: 1 })).toBe(2);
    expect(rendusDuJour({ returnedToday: 1 })).toBe(1);
    expect(rendusDuJour(undefined)).toBe(0);
  });
});

describe('quick return from a red screen', () => {
  const s = (statut, champs = {}) => ({ sessionEnCours: true, statut, secondesSession: 1000, secondesInactif: 0, ...champs });
  it.each([
    ['back within 60 s', 30, s('ACTIVE', { secondesSession: 1030 }), 200],
    ['back on a lost site', 30, s('SCROLLING', { secondesSession: 1030 }), 200],
    ['back after 60 s', 60, s('ACTIVE', { secondesSession: 1060 }), null],
    ['a mouse-only red screen', 30, s('ACTIVE', { secondesSession: 1030, rougePourSouris: true }), null],
    ['another session', 30, s('ACTIVE', { secondesSession: 5 }), null],
  ])('%s', (_, apres, statut, attendu) => {
    const idle = suivreRetourRapide(null, s('IDLE', { secondesInactif: 200 }), T0);
    expect(idle.offre).toBeNull();
    expect(suivreRetourRapide(idle.note, statut, T0 + apres * 1000).offre).toBe(attendu);
  });
});

describe('absence question', () => {
  it.each([
    ['every second while away', { secondesInactif: 1500 }, { secondesInactif: 3 }, 1, 1497, true],
    ['the computer slept 30 min', { secondesInactif: 0 }, { secondesInactif: 0 }, 1800, 1799, true],
    ['a gap of 15 min', { secondesInactif: 0 }, { secondesInactif: 0 }, 900, 899, false],
    ['still idle', { secondesInactif: 1500 }, { secondesInactif: 1501 }, 1, -1, false],
  ])('%s', (_, avant, apres, ecart, absence, ouvre) => {
    const a = absenceEntre(avant, apres, ecart);
    expect(a).toBe(absence);
    expect(doitDemanderAbsence({ statut: { etat: 'working', ...apres }, compte: 100, absence: a })).toBe(ouvre);
  });

  it('is not asked when off, with nothing counted, or still idle a minute', () => {
    expect(doitDemanderAbsence({ statut: { etat: 'off', secondesInactif: 0 }, compte: 100, absence: 5000 })).toBe(false);
    expect(doitDemanderAbsence({ statut: { etat: 'working', secondesInactif: 0 }, compte: 0, absence: 5000 })).toBe(false);
    expect(doitDemanderAbsence({ statut: { etat: 'working', secondesInactif: 60 }, compte: 100, absence: 5000 })).toBe(false);
  });

  it.each([
    [{ reponse: { seconds: 1800, added: 1790 } }, `+ 30${NBSP}min déclaré`, true],
    [{ reponse: { seconds: 1800, added: 600, capped: true } }, `+ 10${NBSP}min déclaré · 4H par jour au plus`, true],
    [{ reponse: { seconds: 1800 } }, `+ 25${NBSP}min déclaré`, true],
    [{ erreur: { erreur: 'x', raison: 'manual_cap', statut: 400 } }, '4H par jour au plus : déjà tout déclaré', false],
    [{ erreur: { erreur: 'x', statut: 409 } }, '4H par jour au plus : déjà tout déclaré', false],
    [{ erreur: { statut: null } }, 'Pas enregistré', false],
  ])('answer %o', (issue, texte, ecrire) => {
    const r = resultatAbsence({ absence: 1500, fait: '', finA: T0 + 15000 }, issue, T0);
    expect(r.question).toMatchObject({ fait: texte, finA: T0 + 2500 });
    expect(r.ecrireDeclaration).toBe(ecrire);
  });
});

describe('clan squad', async () => {
  const { escouadeVivante, etatMembreEscouade, ligneDedans, lireEscouade, titreEscouade, visagesEscouade } = await import('../../src/shared/escouade.js');
  const T = 1_800_000_000;
  const membre = (code, name, champs = {}) => ({ code, name, joinedAt: T, ...champs });
  const reponse = (champs = {}, membres = [membre('moi', 'Moi Même', { isMe: true }), membre('lea', 'Léa Martin')]) => ({
    squad: { id: 's1', by: 'lea', byName: 'Léa Martin', state: 'live', startsAt: T, endsAt: T + 3600, joined: true, left: false, members: membres, ...champs },
  });

  it.each([
    [{ state: 'weird' }], [{ endsAt: undefined }], [{ startsAt: 'x' }],
  ])('refuses an invalid record %o', (champs) => {
    expect(lireEscouade(reponse(champs))).toBeNull();
  });

  it.each([
    [{}, (T + 60) * 1000, true],
    [{}, (T + 3600) * 1000, false],
    [{ state: 'over' }, (T + 60) * 1000, false],
    [{ joined: false }, (T + 60) * 1000, false],
    [{ left: true }, (T + 60) * 1000, false],
    [{ startsAt: T * 1000, endsAt: (T + 3600) * 1000 }, (T + 60) * 1000, true],
  ])('%o is live for the user: %s', (champs, maintenant, vivante) => {
    expect(escouadeVivante(lireEscouade(reponse(champs)), maintenant)).toBe(vivante);
  });

  it('writes the title, the members in and each member state', () => {
    const e = lireEscouade(reponse({}, [
      membre('moi', 'Moi', { isMe: true }), membre('lea', 'Léa Martin'), membre('hugo', 'Hugo B', { joinedAt: T + 600 }),
      membre('nina', 'Nina', { inSquad: false, leftAtMinute: 12 }),
    ]));
    expect(titreEscouade(e, (T + 600) * 1000 + 1)).toBe('Escouade de Léa · encore 50 min');
    expect(ligneDedans(e)).toBe('Léa, Hugo et toi dedans');
    expect(etatMembreEscouade(e.membres[2], (T + 900) * 1000)).toBe('dedans depuis 5 min');
    expect(etatMembreEscouade(e.membres[3], (T + 900) * 1000)).toBe('dehors depuis la 12e minute');
    expect(visagesEscouade(e)).toEqual(['LM', 'HB']);
    const mien = lireEscouade(reponse({ by: 'moi' }, [membre('moi', 'Moi', { isMe: true })]));
    expect(titreEscouade(mien, T * 1000)).toBe('Ton escouade · encore 60 min');
    expect(ligneDedans(lireEscouade(reponse({}, [membre('a', 'A', { inSquad: false })])))).toBe('Personne dedans');
  });

  // Two right-to-left names side by side read as one run and swapped places around their comma.
  it.each([
    [['عبد', 'אטלייה'], true, '\u2068عبد\u2069, \u2068אטלייה\u2069 et toi dedans'],
    [['عبد الله', 'Léa'], false, '\u2068عبد\u2069 et Léa dedans'],
    [['Léa', 'Hugo'], true, 'Léa, Hugo et toi dedans'],
    [['אטלייה'], false, '\u2068אטלייה\u2069 dedans'],
  ])('isolates each name of the list %j (me in: %s)', (noms, moiDedans, attendu) => {
    const membres = [membre('moi', 'Moi', { isMe: true, inSquad: moiDedans }), ...noms.map((n, i) => membre(`m${i}`, n))];
    expect(ligneDedans(lireEscouade(reponse({}, membres)))).toBe(attendu);
  });

  it('shows two faces and the count of the others beyond three', () => {
    const e = lireEscouade(reponse({}, ['Ana B', 'Bo C', 'Cy D', 'Di E'].map((n, i) => membre(`m${i}`, n))));
    expect(visagesEscouade(e)).toEqual(['AB', 'BC', '+2']);
  });
});
