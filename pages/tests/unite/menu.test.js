import { describe, expect, it } from 'vitest';
import { avecStatut, construireEntree, etapesDeLAction, itemsDuMenu, ligneInfo, nomDeClan } from '../../src/menu/entree.js';
import { construireJournee } from '../../src/shared/journee.js';

const maintenant = new Date(2026, 4, 13, 15, 0);
const modeleDe = (statut) => construireJournee({
  statut, journee: { seconds: 3900 },
  compteEtat: { clan: { nom: 'Forge' } },
  clanBoard: { members: [{ code: 'a', name: 'A', seconds: 9000 }, { code: 'moi', name: 'Moi', isMe: true, seconds: 3900 }] },
}, maintenant.getTime());
const entreeDe = (statut, autres = {}) => construireEntree({ modele: modeleDe(statut), statut, statutServeur: { current: null }, modeChrono: 'barre', ...autres }, false);
const actions = (items) => items.filter((i) => i.action).map((i) => i.action);

describe('menu input and info line', () => {
  it.each([
    ['session', { sessionEnCours: true, secondesSession: 125, secondesJour: 3900 }, 'barre', '1h05 today · session 0:02:05'],
    ['timer shown elsewhere', { sessionEnCours: true, secondesSession: 125, secondesJour: 3900 }, 'icone', '1h05 today · 2nd in Forge'],
    ['short pause', { sessionEnCours: true, enPause: true, pauseDepuis: 42, secondesJour: 3900 }, 'barre', '1h05 today · pause 0:42'],
    ['long pause', { sessionEnCours: true, enPause: true, pauseDepuis: 600, secondesJour: 3900 }, 'barre', '1h05 today · pause for 10 min'],
    ['call', { sessionEnCours: true, enAppel: true, secondesSession: 61, secondesJour: 3900 }, 'barre', '1h05 today · in a meeting 0:01:01'],
    ['off until tomorrow', { etat: 'off', offJusquaDemain: true, secondesJour: 3900 }, 'barre', '1h05 today · Off until tomorrow'],
    ['nothing running', { secondesJour: 3900 }, 'barre', '1h05 today · 2nd in Forge'],
  ])('%s', (_, statut, modeChrono, attendu) => {
    expect(ligneInfo(entreeDe(statut, { modeChrono }), false).replace(/\u00a0/g, ' ')).toBe(attendu);
  });

  it.each([['Forge', 'clan Forge'], ['Clan des Loups', 'Clan des Loups'], ['CLAN X', 'CLAN X'], ['Clandestins', 'clan Clandestins'],
    ['نادي المبرمجين', 'clan \u2068نادي المبرمجين\u2069'], ['Clan نادي', '\u2068Clan نادي\u2069']])('French clan name %s', (nom, attendu) => {
    expect(nomDeClan(nom, true)).toBe(attendu);
  });
});

describe('menu items', () => {
  it('lists the actions in order with the away submenu', () => {
    const e = entreeDe({ sessionEnCours: true, secondesJour: 3900 });
    const items = itemsDuMenu(e, { musique: { on: true, joue: 'Flow' }, maintenant, fr: false });
    expect(actions(items)).toEqual(['ouvrir_kavro', 'inviter', 'etat_working', 'etat_pause', 'etat_off', 'off_demain', 'appel', 'musique', 'ouvrir_reglages', 'quitter']);
    const sous = items.find((i) => i.genre === 'sousmenu');
    expect(sous.choix.map((c) => c.valeur)).toEqual(['2026-05-14', '2026-05-17', '2026-05-19', '2026-05-26']);
    expect(items.find((i) => i.action === 'musique')).toMatchObject({ texte: 'Music for work · Flow', coche: true });
  });

  it('drops "Off until tomorrow" when already off until tomorrow and ticks Off', () => {
    const items = itemsDuMenu(entreeDe({ etat: 'off', offJusquaDemain: true }), { maintenant, fr: false });
    expect(actions(items)).not.toContain('off_demain');
    expect(items.find((i) => i.action === 'etat_off').coche).toBe(true);
  });

  it('ticks Working during a meeting and offers to hang up during a call', () => {
    const reunion = itemsDuMenu(entreeDe({ sessionEnCours: true, enReunion: true, statut: 'MEETING' }), { maintenant, fr: false });
    expect(reunion.find((i) => i.action === 'etat_working').coche).toBe(true);
    const appel = itemsDuMenu(entreeDe({ sessionEnCours: true, enAppel: true }), { maintenant, fr: false });
    expect(appel.find((i) => i.action === 'fin_appel').texte).toBe('I\'m off the phone');
  });

  it('follows a session that ends while it is open, and ticks no state item without a session', () => {
    const enSession = { statut: 'ACTIVE', sessionEnCours: true, secondesSession: 207, secondesJour: 3900, etat: 'working' };
    const lus = { modele: modeleDe(enSession), statut: enSession, statutServeur: { current: null }, modeChrono: 'barre' };
    const coche = (e) => itemsDuMenu(e, { maintenant, fr: false }).find((i) => i.action === 'etat_working').coche;
    const avant = construireEntree(lus, false);
    expect([ligneInfo(avant, false), coche(avant)]).toEqual(['1h05 today · session 0:03:27', true]);
    // The red screen ended the session: the counter's state stays "working", no session runs.
    const finie = { statut: 'IDLE', sessionEnCours: false, secondesSession: 0, secondesJour: 3900, etat: 'working' };
    const apres = construireEntree(avecStatut(lus, finie, maintenant.getTime() + 5000), false);
    expect([ligneInfo(apres, false), coche(apres)]).toEqual(['1h05 today · 2nd in Forge', false]);
    // Opened again afterwards: the same.
    expect(coche(entreeDe(finie))).toBe(false);
  });

  it('shows an away status until a Friday with "I’m back"', () => {
    const e = entreeDe({}, { statutServeur: { current: { kind: 'away', until: '2026-05-15' } } });
    const items = itemsDuMenu(e, { maintenant, fr: false });
    expect(items.find((i) => i.genre === 'ligne').texte).toBe('Away until Friday 15');
    expect(actions(items)).toContain('statut_retour');
    expect(items.some((i) => i.genre === 'sousmenu')).toBe(false);
    expect(etapesDeLAction('statut_retour')).toEqual(['fin_off', 'statut_retour']);
    expect(etapesDeLAction('statut_absent')).toEqual(['off_demain', 'statut_absent']);
  });

  it('has no away part without a server status, and an update item when one is available', () => {
    const e = entreeDe({}, { statutServeur: undefined, etatMaj: { disponible: true, enLigne: { version: '1.24.0' } } });
    const items = itemsDuMenu(e, { maintenant, fr: false });
    expect(items.some((i) => i.genre === 'sousmenu' || i.action === 'statut_retour')).toBe(false);
    expect(items.find((i) => i.action === 'installer_maj').texte).toBe('Update to 1.24.0');
    const systeme = entreeDe({}, { etatMaj: { disponible: true, enLigne: { version: '1.24.0' }, installation: 'systeme' } });
    expect(actions(itemsDuMenu(systeme, { maintenant, fr: false }))).not.toContain('installer_maj');
    // A release whose archive was refused is not offered again; a newer one is.
    const refusee = { disponible: true, enLigne: { version: '1.24.0' }, installation: 'utilisateur', archiveRefusee: { version: '1.24.0' } };
    expect(actions(itemsDuMenu(entreeDe({}, { etatMaj: refusee }), { maintenant, fr: false }))).not.toContain('installer_maj');
    const autre = { ...refusee, enLigne: { version: '1.24.1' } };
    expect(actions(itemsDuMenu(entreeDe({}, { etatMaj: autre }), { maintenant, fr: false }))).toContain('installer_maj');
  });
});
