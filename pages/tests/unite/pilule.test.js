import { describe, expect, it } from 'vitest';
import {
  avantRouge, compteAReboursObjectif, contenuPilule, couperSite, couperTache, ligneSauvegarde, lireReglageSoir, misAJourVisible, tailleEtZones, teinteNuit, texteAttente,
} from '../../src/barre/pilule.js';
import { construireJournee } from '../../src/shared/journee.js';

const actif = (champs) => ({ sessionEnCours: true, statut: 'ACTIVE', secondesInactif: 0, delaiRouge: 180, ...champs });

describe('red-screen countdown', () => {
  it.each([
    [actif({ secondesInactif: 119 }), null],
    [actif({ secondesInactif: 120 }), 60],
    [actif({ secondesInactif: 200 }), 0],
    [actif({ secondesInactif: 250, delaiRouge: 300 }), 50],
    [actif({ secondesInactif: 120, delaiRouge: 0 }), 60],
    [actif({ statut: 'IDLE', graceRestante: 840 }), 840],
    [actif({ statut: 'IDLE', graceRestante: -3 }), 0],
    [actif({ secondesInactif: 150, enPause: true }), null],
    [actif({ secondesInactif: 150, enAppel: true }), null],
    [actif({ secondesInactif: 150, enReunion: true }), null],
    [actif({ secondesInactif: 150, sessionEnCours: false }), null],
    [actif({ statut: 'SCROLLING', secondesInactif: 150 }), null],
  ])('%o → %s', (s, attendu) => {
    expect(avantRouge(s)).toBe(attendu);
  });
});

describe('labels cut to fit', () => {
  it.each([
    ['abcdefghijklmno pqrstuvwxyz1234', 'abcdefghijklmno…'],
    ['Refonte du tableau de bord', 'Refonte du tableau…'],
    ['   court  ', 'court'],
    ['', null],
    ['a'.repeat(30), 'a'.repeat(21) + '…'],
  ])('task %j', (t, attendu) => {
    expect(couperTache(t)).toBe(attendu);
  });

  it('cuts a site at 21 characters and trims trailing blanks only', () => {
    expect(couperSite('www.exemple-tres-long .com/page')).toBe('www.exemple-tres-long…');
    expect(couperSite('abcdefghij klmnopqrst uvw')).toBe('abcdefghij klmnopqrst…');
    expect(couperSite('youtube.com')).toBe('youtube.com');
  });
});

describe('AI wait text', () => {
  it.each([
    [{ outils: ['claude'], nombre: 1 }, 'Claude done'],
    [{ outils: ['codex'], nombre: 1 }, 'Codex done'],
    [{ outils: ['codex', 'codex'], nombre: 2 }, '2 Codex done'],
    [{ outils: ['claude', 'codex'], nombre: 2 }, '2 sessions done'],
    [{ outils: [], nombre: 0 }, null],
    [null, null],
  ])('%o → %s', (a, attendu) => {
    expect(texteAttente(a)).toBe(attendu);
  });
});

describe('goal countdown before the evening verdict', () => {
  const mercredi = (h, m) => new Date(2026, 4, 13, h, m).getTime();
  const base = { reglage: { verdictH: 20, jours: [] }, phase: 'session', objectif: 8 * 3600 };
  it.each([
    ['40 min before with 2 h 10 needed', { maintenant: mercredi(19, 20), compte: 8 * 3600 - 7800 }, { besoin: 7800, reste: 2400, profondeur: 1 - 2400 / 7200 }],
    ['needed rounds up to the minute', { maintenant: mercredi(19, 0), compte: 8 * 3600 - 61 }, { besoin: 120, reste: 3600, profondeur: 0.5 }],
    ['2 h 01 before', { maintenant: mercredi(17, 59), compte: 0 }, null],
    ['goal reached', { maintenant: mercredi(19, 20), compte: 8 * 3600 }, null],
    ['verdict past', { maintenant: mercredi(20, 1), compte: 0 }, null],
    ['off', { maintenant: mercredi(19, 20), compte: 0, phase: 'off' }, null],
    ['no goal', { maintenant: mercredi(19, 20), compte: 0, objectif: 0 }, null],
    ['not a chosen day', { maintenant: mercredi(19, 20), compte: 0, reglage: { verdictH: 20, jours: [1, 2] } }, null],
    ['Sunday written 0', { maintenant: new Date(2026, 4, 17, 19, 20).getTime(), compte: 0, reglage: { verdictH: 20, jours: [0] } }, { besoin: 28800, reste: 2400, profondeur: 1 - 2400 / 7200 }],
    ['verdict hour 0 is off', { maintenant: mercredi(19, 20), compte: 0, reglage: { verdictH: 0, jours: [] } }, null],
  ])('%s', (_, champs, attendu) => {
    const r = compteAReboursObjectif({ ...base, ...champs });
    if (attendu === null) expect(r).toBeNull();
    else {
      expect(r.besoin).toBe(attendu.besoin);
      expect(r.reste).toBe(attendu.reste);
      expect(r.profondeur).toBeCloseTo(attendu.profondeur, 10);
    }
  });

  it('tints from gold to orange and reads its settings safely', () => {
    expect(teinteNuit(0)).toEqual({ couleur: 'rgb(242, 201, 76)', force: 0.16 });
    expect(teinteNuit(1, true).couleur).toBe('rgb(255, 106, 61)');
    expect(teinteNuit(1, true).force).toBeCloseTo(0.228, 10);
    expect(lireReglageSoir('{not json')).toEqual({ verdictH: 20, jours: [] });
    expect(lireReglageSoir('{"verdictH":18,"jours":[1,"x",5]}')).toEqual({ verdictH: 18, jours: [1, 5] });
  });
});

describe('pill content rules', () => {
  const maintenant = new Date(2026, 4, 13, 15, 0).getTime();
  const modeleDe = (statut, extra = {}) => ({ ...construireJournee({ statut, journee: { seconds: statut.secondesJour ?? 0 } }, maintenant), ...extra });
  const clan = { gauche: 'Léa', droite: 'a lancé une session', texte: 't', aller: true, fraiche: true, bouton: null };
  const ia = { gauche: 'Claude working', droite: 'for 20 min', texte: 't', aller: true, charbon: false, bouton: 'Start the session' };
  const textes = (items) => items.filter((i) => i.texte !== undefined).map((i) => i.texte);

  it.each([
    ['clan notice with no phase', { sessionEnCours: false, noteClan: clan }, 'clan', ['Léa a lancé une session', 'Count me in']],
    ['AI-activity notice in a declared pause', { sessionEnCours: false, etat: 'pause', enPause: true, noteClan: { ...ia, fraiche: false } },
      'clan', ['Claude working for 20 min', 'Start the session']],
    ['a note waits while a session is paused', actif({ enPause: true, etat: 'pause', pauseDepuis: 42, noteClan: { ...clan, fraiche: false } }),
      'pause', ['Pause', 'for 42 s']],
    ['countdown first', actif({ secondesInactif: 130, noteClan: clan, secondesSession: 100 }), 'rebours', ['Move', '0:50']],
    ['working notice', { sessionEnCours: false, note: { genre: 'working', minutes: 7 } }, 'note', ['Working for 7 min', 'Start a session', 'Off']],
    ['meeting', actif({ enReunion: true, etat: 'meeting', secondesSession: 3725 }), 'session', ['In a meeting', '1:02:05']],
    ['call', actif({ enAppel: true, secondesSession: 65 }), 'appel', ['On a call', '0:01:05']],
    ['pause reminder', actif({ enPause: true, pauseDepuis: 900, note: { genre: 'pauseReminder', minutes: 15 } }), 'pause', ['Paused for 15 min', 'Resume']],
    ['short pause', actif({ enPause: true, pauseDepuis: 42 }), 'pause', ['Pause', 'for 42 s']],
    ['lost time', actif({ statut: 'SCROLLING', lieuPerdu: 'youtube.com' }), 'perdu', ['Lost time', 'youtube.com · 0:00']],
    ['off', { sessionEnCours: false, etat: 'off', offJusquaDemain: true }, 'off', ['Off · not working', 'until tomorrow']],
    ['no phase', { sessionEnCours: false, secondesJour: 5400 }, 'aucune', ['1h30']],
  ])('%s', (_, statut, regle, attendus) => {
    const modele = modeleDe(statut);
    const c = contenuPilule({ statut, modele, rebours: avantRouge(statut), nuit: null, attente: null, fr: false });
    expect(c.regle).toBe(regle);
    expect(textes([...c.gauche, ...(c.garde ? [c.garde] : []), ...c.droite])).toEqual(attendus);
  });

  // The counted time cannot be written (a full disk): said over the session and the
  // notes, never over the red-screen countdown; said again for a minute once it can.
  it.each([
    ['in a session', actif({ secondesSession: 65, sauvegarde: { enEchec: true, depuis: 1 } }), false,
      'sauvegarde', ['Time not saved', '0:01:05'], 'rouge'],
    ['with no session, in French', { sessionEnCours: false, secondesJour: 5400, note: { genre: 'working', minutes: 7 }, sauvegarde: { enEchec: true, depuis: 1 } }, true,
      'sauvegarde', ['Temps non enregistré', '1 h 30'], 'rouge'],
    ['saving came back', actif({ secondesSession: 65, sauvegarde: { enEchec: false, depuis: 1 } }), false,
      'sauvegarde', ['Time saved again', '0:01:05'], 'gris'],
    ['countdown first', actif({ secondesInactif: 130, secondesSession: 100, sauvegarde: { enEchec: true, depuis: 1 } }), false,
      'rebours', ['Move', '0:50'], 'clair'],
  ])('save note %s', (_, statut, fr, regle, attendus, ton) => {
    const c = contenuPilule({ statut, modele: modeleDe(statut), rebours: avantRouge(statut), nuit: null, attente: null, fr });
    expect(c.regle).toBe(regle);
    expect(textes([...c.gauche, ...c.droite])).toEqual(attendus);
    expect(c.gauche[0].ton).toBe(ton);
  });

  it('gives the panel its save line in both languages, and none while saving works', () => {
    const modele = (sauvegarde) => modeleDe(actif({ sauvegarde })).session.sauvegarde;
    expect(ligneSauvegarde(modele({ enEchec: true, depuis: 1 }), false))
      .toBe('Kavro cannot save your time (full disk or folder it may not write). It keeps it and tries again.');
    expect(ligneSauvegarde(modele({ enEchec: true, depuis: 1 }), true))
      .toBe('Kavro ne peut pas enregistrer ton temps (disque plein ou dossier où il n’a pas le droit d’écrire). Il le garde et réessaie.');
    expect(ligneSauvegarde(modele({ enEchec: false, depuis: 1 }), true)).toBe('Ton temps est de nouveau enregistré.');
    expect(modele(null)).toBe(null);
    expect(modele('oui')).toBe(null);
    expect(ligneSauvegarde(modele(null), false)).toBe(null);
  });

  it('shows the task with a ring, people in game when no task is named', () => {
    const statut = actif({ secondesSession: 60, tache: '' });
    const avecJeu = contenuPilule({ statut, modele: modeleDe(statut, { enGame: 1234 }), rebours: null, nuit: null, attente: null, fr: false });
    expect(avecJeu.gauche.map((i) => i.genre)).toEqual(['anneau', 'point', 'texte', 'texte']);
    expect(avecJeu.gauche[2].texte).toBe('1,234');
    expect(avecJeu.garde.texte).toBe('Working');
  });

  it('turns the session text gold with a goal countdown, and shows only the goal with no phase', () => {
    const nuit = { besoin: 7800, reste: 2400, profondeur: 0.67 };
    const statut = actif({ secondesSession: 60, tache: 'Facture' });
    const c = contenuPilule({ statut, modele: modeleDe(statut), rebours: null, nuit, attente: null, fr: false });
    expect(c.lumiere).toBe(true);
    expect(c.gauche.find((i) => i.ton === 'or').texte).toBe('You need 2h10');
    const libre = { sessionEnCours: false };
    const d = contenuPilule({ statut: libre, modele: modeleDe(libre), rebours: null, nuit, attente: null, fr: true });
    expect(textes([...d.gauche, ...d.droite])).toEqual(['Il te faut 2\u00a0h\u00a010', 'il reste 40\u00a0min']);
  });

  it('shows the AI wait over everything but the countdown, keeping the ring', () => {
    const attente = { outils: ['codex', 'codex'], nombre: 2 };
    const statut = actif({ secondesSession: 60, tache: 'Facture' });
    const c = contenuPilule({ statut, modele: modeleDe(statut), rebours: null, nuit: null, attente, fr: false });
    expect(c.attente).toBe(true);
    expect(c.gauche.map((i) => i.genre)).toEqual(['anneau', 'point', 'texte']);
    expect(c.gauche[2]).toMatchObject({ texte: '2 Codex done', ton: 'attente' });
    const r = actif({ secondesInactif: 130 });
    expect(contenuPilule({ statut: r, modele: modeleDe(r), rebours: 50, nuit: null, attente, fr: false }).attente).toBe(false);
  });
});

describe('window size and zones', () => {
  const racine = { x: 0, y: 0, w: 240.3, h: 32 };
  const pilule = { x: 16, y: 0, w: 208.3, h: 32 };
  it.each([
    [{}, 273, 56],
    [{ lueur: true }, 337, 126],
    [{ animation: 20 }, 293, 56],
    [{ bande: { x: 0, y: 36, w: 300, h: 40 } }, 396, 92],
  ])('%o → %s × %s', (extra, largeur, hauteur) => {
    const t = tailleEtZones({ racine, pilule, ...extra });
    expect([t.largeur, t.hauteur]).toEqual([largeur, hauteur]);
  });

  it('reports the panel alone when it shows, and widens the pill zone for the band', () => {
    expect(tailleEtZones({ racine, pilule, panneau: { x: 0, y: 0, w: 416, h: 300 } }).zones).toEqual([[0, 0, 416, 300]]);
    const t = tailleEtZones({ racine, pilule, gouttes: [{ x: 10, y: 40, w: 100, h: 30 }], bande: { x: 0, y: 36, w: 300, h: 40 } });
    expect(t.zones).toEqual([[-30, 0, 300, 32], [10, 40, 100, 30], [-30, 32, 300, 16]]);
    expect(tailleEtZones({ racine }).zones).toEqual([[0, 0, 240, 32]]);
  });
});

describe('update notice', () => {
  const maintenant = 1_800_000_000_000;
  it.each([
    [{ arrivee: { a: 1_800_000_000 - 60, version: '1.2', auto: true }, versionActuelle: '1.2' }, true],
    [{ arrivee: { a: 1_800_000_000 + 4, version: '1.2' }, versionActuelle: '1.2' }, true],
    [{ arrivee: { a: 1_800_000_000 + 6, version: '1.2' }, versionActuelle: '1.2' }, false],
    [{ arrivee: { a: 1_800_000_000 - 121, version: '1.2' }, versionActuelle: '1.2' }, false],
    [{ arrivee: { a: 1_800_000_000, version: '1.2', auto: false }, versionActuelle: '1.2' }, false],
    [{ arrivee: { a: 1_800_000_000, version: '1.1' }, versionActuelle: '1.2' }, false],
    [{ arrivee: null }, false],
  ])('%o → %s', (e, attendu) => {
    expect(misAJourVisible(e, maintenant)).toBe(attendu);
  });
});
