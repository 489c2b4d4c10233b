import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import {
  panneauDeLAlias, panneauxVisibles, modeleDepuis, modeleParDefaut, joursApresClic, heureApresClic, journeesParMois,
  choixObjectifs, nomDeLien, prochainChef, phraseQuitter, duClan, maximumDuRetour, retourEnvoyable, nomDeLExport,
  etatMiseAJour, vueDeLaMaj, ligneVersion, dateDeSortie, dateDuManifeste, texteSansMaj, rechargerPourLaLangue, lignesDiagnostic, systemeDuNavigateur, texteSynchro,
} from '../../../src/principale/ecrans/reglages/modele.js';
import { creerEnregistreur, instantane, champsChanges } from '../../../src/principale/ecrans/reglages/difference.js';
import { emailValide } from '../../../src/principale/arrivee/compte.js';


process.env.TZ = 'Europe/Paris';

describe('panels', () => {
  test.each([
    ['p-job', 'metier'], ['p-phone', 'metier'], ['p-goal', 'objectif'], ['p-see', 'clan'], ['p-alarm', 'alarme'],
    ['p-acc', 'compte'], ['p-bug', 'ecrire'], ['p-blocked', 'bloques'], ['p-admin', 'admin'],
    ['alarme', 'alarme'], ['ecrire', 'ecrire'], ['', 'metier'], ['p-inconnu', 'metier'], [undefined, 'metier'],
  ])('%s opens %s', (alias, panneau) => expect(panneauDeLAlias(alias)).toBe(panneau));

  test('blocked players with their flag, admin only for an administrator with the flag', () => {
    expect(panneauxVisibles({})).toEqual(['metier', 'objectif', 'clan', 'alarme', 'compte']);
    expect(panneauxVisibles({ blocks: true, admin: true }, false)).toEqual(['metier', 'objectif', 'clan', 'alarme', 'compte', 'bloques']);
    expect(panneauxVisibles({ admin: true }, true)).toContain('admin');
  });
});

const CONNECTE = { connecte: true, serveur: 'https://kavro.app/', code: 'MOI00001', dernierEnvoiOk: true, clanId: 'c2' };

describe('the model from its sources', () => {
  test('odd replies leave the defaults: only exactly true turns redScreenSilent on; not false is on', () => {
    const m = modeleDepuis({
      compteur: { autoStart: 'false', soundEnabled: null, redScreenSilent: 'true', meetingDetection: false, distractingSites: 42 },
      prefs: { modeChrono: 'ICONE', objectifJour: '7', volumeSons: 30, attenteIA: 0, musiqueAmbiance: 'jazz', langue: 'de', dev: 'true', alerteDepasse: false },
      demarrage: 'oui',
    }, { langueNavigateur: 'fr-FR' });
    expect(m).toMatchObject({
      auto: true, sons: true, rougeSilencieux: false, reunion: false, mode: 'barre', objectifHeures: 8, volume: 30,
      attenteIA: true, ambiance: 'auto', langue: 'auto', langueSysteme: 'fr', dev: false, alerteDepasse: false,
      alerteFlamme: true, demarrerAvecWindows: false,
    });
    expect(m.sites).toBe(modeleParDefaut().sites);
    expect(m.sites.split(', ')).toHaveLength(13);
  });

  test.each([['en', 'en'], ['fr', 'fr'], [null, 'auto'], ['de', 'auto']])(
    'before the preferences are read, the language stored as chosen (%s) is the one shown (%s)', (choisie, langue) => {
      expect(modeleParDefaut({ langueNavigateur: 'en-US', langueChoisie: choisie }).langue).toBe(langue);
    });

  test('signed out: no server value, no clan', () => {
    const m = modeleDepuis({ compte: { connecte: false }, me: { shareApps: false }, clans: [{ id: 'c1', name: 'X' }] });
    expect(m.connecte).toBe(false);
    expect(m.partageApps).toBe(true);
    expect(m.clan).toBeNull();
  });

  test('signed in: account, ranking, public page, the user\'s clan with its share flags and link', () => {
    const m = modeleDepuis({
      compte: CONNECTE,
      me: { shareApps: false, email: 'vieux@x.fr' },
      account: { email: 'camille@example.com', emailVerified: true, features: { exportData: true, deleteAccount: true, emailChange: true } },
      friends: [{ code: 'A' }, { code: 'B' }],
      ranking: { visible: true, legacy: false },
      publicProfile: { enabled: true, handle: 'camille', show: { live: false } },
      clans: [{ id: 'c1', name: 'Autre' }, { id: 'c2', name: 'Forge', code: 'FORGE123', role: 'admin', share: { apps: false, sessions: 'yes' }, members: [{ code: 'M', name: 'Moi', isMe: true, role: 'admin', joinedAt: 1700000000000 }] }],
    });
    expect(m).toMatchObject({ partageApps: false, email: 'camille@example.com', emailConfirme: true, peutExporter: true, amisAnciens: 2, classementTous: { visible: true, legacy: false } });
    expect(m.profilPublic).toEqual({ actif: true, lien: 'kavro.app/u/camille', show: { live: false, streak: true, rank: true, trophies: true } });
    expect(m.clan).toMatchObject({ id: 'c2', nom: 'Forge', chef: true, conseille: 12, limite: 20, lien: 'kavro.app/c/FORGE123' });
    expect(m.clan.partage).toEqual({ apps: false, live: true, socials: true, tasks: true, sessions: false, tokens: true });
    expect(m.clan.membres[0].arrive).toBe(1700000000);
  });

  test('the last sync: H:MM today, with the day otherwise', () => {
    const maintenant = new Date('2026-03-04T15:00:00+01:00');
    expect(texteSynchro(new Date('2026-03-04T09:05:00+01:00').getTime() / 1000, maintenant)).toBe('9:05');
    expect(texteSynchro(new Date('2026-03-02T21:40:00+01:00').getTime() / 1000, maintenant)).toBe('21:40 (02/03)');
    expect(texteSynchro(null, maintenant)).toBe('');
  });
});

describe('goal rows', () => {
  test.each([
    [5, 1, 5], [5, 5, 5], [5, 6, 6], [5, 7, 7], [6, 6, 6], [7, 6, 6], [7, 7, 7], [6, 3, 5], [7, 7, 7],
  ])('%i days, click on day %i → %i', (actuel, jour, attendu) => expect(joursApresClic(actuel, jour)).toBe(attendu));
  test.each([[18, 19], [21, 22], [22, 18], [17, 18]])('verdict %i h → %i h', (h, suivante) => expect(heureApresClic(h)).toBe(suivante));
  test('days of work in a month', () => expect([5, 6, 7].map(journeesParMois)).toEqual([22, 26, 30]));
  // Settings › Goal offered 4–12 h and Plus de réglages 2–10 h: one set of goals.
  test('goal choices: the arrival\'s goals, with 7 h added', () => {
    expect(choixObjectifs(7)).toEqual([4, 6, 7, 8, 10, 12]);
    expect(choixObjectifs(8)).toEqual([4, 6, 8, 10, 12]);
    expect(choixObjectifs(12)).toEqual([4, 6, 8, 10, 12]);
    expect(choixObjectifs(2)).toEqual([2, 4, 6, 8, 10, 12]);
  });
});

describe('forms', () => {
  test.each([
    ['camille@example.com', true], [' camille@exemple.fr ', true], ['camille@exemple', false], ['@exemple.fr', false],
    ['a@b@c.fr', false], ['camille exemple.fr', false], ['a b@c.fr', false],
  ])('e-mail %j valid: %s', (t, ok) => expect(emailValide(t)).toBe(ok));

  test.each([
    ['Ab-12', 'ab-12'], [' camille ', 'camille'], ['-abc', null], ['abc-', null], ['ab', null], ['a'.repeat(20), 'a'.repeat(20)],
    ['a'.repeat(21), null], ['ça-va', null], ['a_b', null], ['abc', 'abc'],
  ])('link name %j → %j', (t, attendu) => expect(nomDeLien(t)).toBe(attendu));

  const membres = [
    { code: 'M', nom: 'Moi', moi: true, arrive: 100 },
    { code: 'B', nom: 'Bilal', arrive: 300 },
    { code: 'A', nom: 'Ana', arrive: 200 },
    { code: 'Z', nom: 'Zoé', arrive: null },
  ];
  test('next chief: the other member who joined first', () => {
    expect(prochainChef(membres).nom).toBe('Ana');
    expect(prochainChef([membres[0]])).toBeNull();
  });
  test('leaving sentences', () => {
    expect(duClan('Clan des Loups')).toBe('de Clan des Loups');
    expect(duClan('Clandestins')).toBe('du clan Clandestins');
    expect(phraseQuitter({ nom: 'Forge', chef: true, membres })).toBe('Tu sors du classement et de la discussion du clan Forge, tes heures restent à toi, et Ana devient le chef.');
    expect(phraseQuitter({ nom: 'clan Nord', chef: false, membres })).toMatch(/discussion de clan Nord, .* et tu peux revenir avec le code\.$/);
    expect(phraseQuitter({ nom: 'Forge', chef: true, membres: [membres[0]] })).toMatch(/^Tu es seul dans Forge : en sortant, le clan se ferme/);
  });

  test('feedback: 3 characters after trimming, at most the maximum, not while sending', () => {
    expect(maximumDuRetour(null)).toBe(2000);
    expect(maximumDuRetour({ maxLength: 0 })).toBe(2000);
    expect(maximumDuRetour({ maxLength: 500 })).toBe(500);
    expect(retourEnvoyable(' ab ', 2000, false)).toBe(false);
    expect(retourEnvoyable('abc', 2000, false)).toBe(true);
    expect(retourEnvoyable('abc', 2000, true)).toBe(false);
    expect(retourEnvoyable('x'.repeat(501), 500, false)).toBe(false);
    expect(retourEnvoyable('x'.repeat(500), 500, false)).toBe(true);
  });

  test('the export file is named by the UTC day', () => {
    expect(nomDeLExport(new Date('2026-03-04T23:30:00-02:00'))).toBe('Kavro-export-2026-03-05.json');
  });
});

describe('update states', () => {
  const base = { versionActuelle: '1.23.1', enLigne: { version: '1.24.0', date: '2026-03-04', notes: '- Faster\n\n* Lobby\n• Cards  ', notesFr: 'Plus rapide' } };
  const maintenant = new Date('2026-03-04T23:30:00Z');
  test.each([
    [{ installationEnCours: true, progression: 'Vérification…' }, { etat: 'installe', version: '1.24.0', etape: 2 }],
    [{ installationEnCours: true, progression: 'Checking the signature…' }, { etat: 'installe', etape: 2 }],
    [{ installationEnCours: true, progression: 'Relaunching…' }, { etat: 'installe', etape: 3 }],
    [{ installationEnCours: true, progression: 'Installing…' }, { etat: 'installe', etape: 3 }],
    [{ installationEnCours: true, progression: 'Downloading… 40%' }, { etat: 'installe', etape: 1, pourcent: 40 }],
    [{ erreur: 'bad Signature on the archive', disponible: true }, { etat: 'refusee', version: '1.24.0' }],
    [{ disponible: false, derniereVerification: 1772600000 }, { etat: 'ajour' }],
    // Before the first check ends nothing is known: never "up to date".
    [{ disponible: false }, { etat: 'jamais' }],
    [{ disponible: false, enLigne: null, derniereVerification: null, verificationEnCours: true }, { etat: 'jamais' }],
    [{ disponible: false, derniereVerification: '1772600000' }, { etat: 'jamais' }],
    // A failed check says so, whatever was found before, and even with nothing found yet.
    [{ erreur: 'Kavro could not reach the update server.', disponible: false }, { etat: 'echec', erreur: 'Kavro could not reach the update server.' }],
    [{ erreur: 'HTTP 500', enLigne: null }, { etat: 'echec', erreur: 'HTTP 500' }],
    // A failed install keeps the update offered, with its reason.
    [{ erreur: 'The new version did not start.', disponible: true }, { etat: 'dispo', erreur: 'The new version did not start.' }],
    // A copy that does not update itself says why, with the newer version when there is one.
    [{ installation: 'systeme', disponible: true }, { etat: 'impossible', genre: 'systeme', version: '1.24.0' }],
    [{ installation: 'construction', erreur: 'x', disponible: false }, { etat: 'impossible', genre: 'construction' }],
    [{ installation: 'utilisateur', disponible: true }, { etat: 'dispo' }],
    // Kavro went back from a version that could not start, until the panel has been used.
    [{ retour: { version: '1.24.0' }, disponible: true }, { etat: 'retour', refusee: '1.24.0' }],
    // An archive refused for what it holds: that release is not offered again, a newer one is.
    [{ archiveRefusee: { version: '1.24.0' }, disponible: true, erreur: 'This update holds files Kavro does not accept.' }, { etat: 'rejetee', version: '1.24.0' }],
    [{ archiveRefusee: { version: '1.24.0', raison: 'contenu' }, disponible: true }, { etat: 'rejetee', version: '1.24.0', abimee: false }],
    // Or as damaged: said so.
    [{ archiveRefusee: { version: '1.24.0', raison: 'abimee' }, disponible: true }, { etat: 'rejetee', version: '1.24.0', abimee: true }],
    [{ archiveRefusee: { version: '1.23.9' }, disponible: true }, { etat: 'dispo', version: '1.24.0' }],
    [{ archiveRefusee: { version: '1.24.0' }, disponible: false, derniereVerification: 1772600000 }, { etat: 'ajour' }],
  ])('%o', (champs, attendu) => expect(etatMiseAJour({ ...base, ...champs }, { maintenant })).toMatchObject(attendu));
  // While a check runs the panel shows that alone, never inside what the last check or install left.
  test.each([
    [{ etat: 'echec', erreur: 'Kavro could not reach the update server.' }, true, { etat: 'verification' }],
    [{ etat: 'rejetee', version: '1.24.0' }, true, { etat: 'verification' }],
    [{ etat: 'refusee', version: '1.24.0' }, true, { etat: 'verification' }],
    [{ etat: 'ajour' }, true, { etat: 'verification' }],
    [{ etat: 'echec', erreur: 'x' }, false, { etat: 'echec', erreur: 'x' }],
    [{ etat: 'installe', version: '1.24.0', etape: 1 }, true, { etat: 'installe', version: '1.24.0', etape: 1 }],
    [{ etat: 'impossible', genre: 'construction' }, true, { etat: 'impossible', genre: 'construction' }],
  ])('shown from %o while checking %o', (miseAJour, verification, attendu) => {
    expect(vueDeLaMaj(miseAJour, verification)).toEqual(attendu);
  });
  // The Version line of the settings says what the panel says.
  test.each([
    [{ etat: 'impossible', genre: 'construction' }, false, { libelle: 'Not updated here', accent: false, action: 'ouvrir' }],
    [{ etat: 'echec', erreur: 'x' }, false, { libelle: 'Check failed', accent: false, action: 'ouvrir' }],
    [{ etat: 'rejetee', version: '1.24.0' }, false, { libelle: 'Update refused', accent: false, action: 'ouvrir' }],
    [{ etat: 'dispo', version: '1.24.0' }, false, { libelle: 'Update', accent: true, action: 'ouvrir' }],
    [{ etat: 'ajour' }, false, { libelle: 'Up to date', accent: false, action: 'verifier' }],
    [{ etat: 'jamais' }, false, { libelle: 'Check now', accent: false, action: 'verifier' }],
    [{ etat: 'echec', erreur: 'x' }, true, { libelle: 'Checking…', accent: false, action: 'verifier' }],
  ])('the Version line for %o (checking: %o)', (miseAJour, verification, attendu) => {
    expect(ligneVersion(miseAJour, verification)).toEqual(attendu);
  });
  test('a build tree is never "up to date" on the Version line', () => {
    const miseAJour = etatMiseAJour({ ...base, installation: 'construction', derniereVerification: null });
    expect(ligneVersion(miseAJour, false).libelle).toBe('Not updated here');
  });
  test('the way back is said until the panel is used', () => {
    expect(etatMiseAJour({ ...base, retour: { version: '1.24.0' }, disponible: true }, { maintenant, retourVu: true }).etat).toBe('dispo');
  });
  test.each([
    [null, ''], ['  ', ''], [42, ''],
    ['Released yesterday, trust me.', ''], ['printemps', ''], ['2026-03-03 trust me', ''], ['<b>2026-03-03</b>', ''],
    ['2026-02-30', ''], ['2026-13-01', ''], ['0099-01-01', ''],
    ['2026-03-03', '2026-03-03'], [' 2026-03-03 ', '2026-03-03'], ['2026-03-03T10:00:00Z', '2026-03-03'],
    ['2026-03-03T10:00:00+02:00', '2026-03-03'],
  ])('the manifest date %o is shown as %o', (date, attendu) => {
    expect(dateDuManifeste(date)).toBe(attendu);
    const sortie = etatMiseAJour({ ...base, disponible: true, enLigne: { ...base.enLigne, date } }, { maintenant }).sortie;
    expect(sortie).toBe(attendu);
  });
  test('only a date is written, in the language', () => {
    expect(dateDeSortie('2026-03-03', 'en')).toBe('March 3, 2026');
    expect(dateDeSortie('2026-03-03', 'fr')).toBe('3 mars 2026');
    expect(dateDeSortie('Released yesterday, trust me.', 'en')).toBe('');
    expect(dateDeSortie('', 'fr')).toBe('');
  });
  test('each kind of copy has its sentence', () => {
    expect(texteSansMaj('systeme')).toMatch(/managed by your system/);
    expect(texteSansMaj('construction')).toMatch(/build folder/);
    expect(texteSansMaj('inconnu')).toBe(texteSansMaj('autre'));
  });

  test('available: the release day in UTC, the notes in the page language, bullets and blanks dropped', () => {
    expect(etatMiseAJour({ ...base, disponible: true }, { maintenant, fr: false })).toEqual({ etat: 'dispo', version: '1.24.0', sortie: 'today', notes: ['Faster', 'Lobby', 'Cards'] });
    expect(etatMiseAJour({ ...base, disponible: true }, { maintenant, fr: true }).notes).toEqual(['Plus rapide']);
    const hier = etatMiseAJour({ ...base, disponible: true, enLigne: { ...base.enLigne, date: '2026-03-03', notesFr: '  ' } }, { maintenant, fr: true });
    expect(hier).toMatchObject({ sortie: '2026-03-03', notes: ['Faster', 'Lobby', 'Cards'] });
  });
  test('without an offered version it is up to date once a check has ended', () => {
    expect(etatMiseAJour({ installationEnCours: true, enLigne: null })).toEqual({ etat: 'jamais' });
    expect(etatMiseAJour({ installationEnCours: true, enLigne: null, derniereVerification: 1772600000 })).toEqual({ etat: 'ajour' });
  });
});

describe('language and diagnostic', () => {
  test.each([
    ['en', 'auto', 'fr', true], ['fr', 'auto', 'fr', false], ['fr', 'en', 'fr', true], ['en', 'en', 'fr', false],
  ])('in use %s, choice %s, system %s: reload %s', (enUsage, langue, systeme, attendu) => expect(rechargerPourLaLangue(enUsage, langue, systeme)).toBe(attendu));

  test('the five lines say what runs here', () => {
    const m = { ...modeleParDefaut({ langueNavigateur: 'fr' }), version: '1.23.1', serveur: 'https://kavro.app/', horsLigne: true };
    const ua = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15';
    expect(lignesDiagnostic(m, ua)).toBe('Kavro 1.23.1 (Linux)\nX11; Linux x86_64\nlanguage: auto (system: fr)\ntimer: barre, auto start: true, meetings: true\nserver: kavro.app, offline: true');
    expect(systemeDuNavigateur('Mozilla/5.0 (Windows NT 10.0; Win64)')).toBe('Linux ?');
  });
});

describe('saving by difference', () => {
  let ecrites;
  let lectures;
  let modele;
  let enregistreur;
  let relu;

  beforeEach(() => {
    vi.useFakeTimers();
    ecrites = [];
    lectures = 0;
    modele = { ...modeleParDefaut(), connecte: true, classementTous: { visible: true, legacy: false } };
    relu = () => ({ ...modeleParDefaut(), connecte: true, classementTous: { visible: false, legacy: false }, auto: modele.auto });
    enregistreur = creerEnregistreur({
      executer: async (e) => {
        ecrites.push(e);
        return e.refus ? { ok: false } : { ok: true };
      },
      relire: async () => {
        lectures += 1;
        return relu();
      },
      poser: (n) => Object.assign(modele, n),
    });
    enregistreur.lu(modele);
  });
  afterEach(() => vi.useRealTimers());

  test('one switch is one write', async () => {
    modele.alerteDepasse = false;
    enregistreur.voir(modele);
    await vi.runAllTimersAsync();
    expect(ecrites).toEqual([{ genre: 'pref', nom: 'alerteDepasse', valeur: false }]);
    enregistreur.voir(modele);
    expect(ecrites).toHaveLength(1);
  });

  test('the sounds write the counter setting and the preference', async () => {
    modele.sons = false;
    enregistreur.voir(modele);
    await vi.runAllTimersAsync();
    expect(ecrites).toEqual([{ genre: 'compteur', nom: 'soundEnabled', valeur: false }, { genre: 'pref', nom: 'sons', valeur: false }]);
  });

  test('a server write reads the model again, and that read writes nothing', async () => {
    modele.partageApps = false;
    enregistreur.voir(modele);
    await vi.runAllTimersAsync();
    expect(ecrites).toEqual([{ genre: 'serveur', chemin: 'me', corps: { shareApps: false } }]);
    expect(lectures).toBe(1);
    expect(modele.classementTous.visible).toBe(false); // the server's value came with the read
    expect(enregistreur.voir(modele)).toEqual([]);
    await vi.runAllTimersAsync();
    expect(ecrites).toHaveLength(1);
  });

  test('five keys in 500 ms send one write 600 ms after the last', async () => {
    for (const t of ['x', 'x.', 'x.c', 'x.co', 'x.com']) {
      modele.sites = t;
      enregistreur.voir(modele);
      await vi.advanceTimersByTimeAsync(100);
    }
    expect(ecrites).toEqual([]);
    await vi.advanceTimersByTimeAsync(499);
    expect(ecrites).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(ecrites).toEqual([{ genre: 'compteur', nom: 'distractingSites', valeur: 'x.com' }]);
  });

  test('a read while the sites wait keeps what was typed', async () => {
    modele.sites = 'a.com';
    enregistreur.voir(modele);
    modele.partageApps = false;
    enregistreur.voir(modele);
    await vi.advanceTimersByTimeAsync(10);
    expect(modele.sites).toBe('a.com');
    await vi.advanceTimersByTimeAsync(600);
    expect(ecrites.map((e) => e.nom ?? e.chemin)).toEqual(['me', 'distractingSites']);
  });

  test('a refused write puts the switch back as a read', async () => {
    const refus = [];
    const e = creerEnregistreur({ executer: async () => ({ ok: false, erreur: { statut: 500 } }), echec: (nom) => refus.push(nom), poser: () => {} });
    e.lu(modele);
    modele.rougesVisibles = null;
    modele.tokensVisibles = true;
    e.lu(modele);
    modele.tokensVisibles = false;
    e.voir(modele);
    await vi.runAllTimersAsync();
    expect(modele.tokensVisibles).toBe(true);
    expect(refus).toEqual(['tokensVisibles']);
    expect(e.voir(modele)).toEqual([]);
  });

  test('start at sign-in: a boolean reply is the state; a refusal reads the system back', async () => {
    const reponses = [{ ok: true, valeur: false }, { ok: false, valeur: false }];
    const e = creerEnregistreur({ executer: async () => reponses.shift(), poser: () => {} });
    e.lu(modele);
    modele.demarrerAvecWindows = true;
    e.voir(modele);
    await vi.runAllTimersAsync();
    expect(modele.demarrerAvecWindows).toBe(false);
    modele.demarrerAvecWindows = true;
    e.voir(modele);
    await vi.runAllTimersAsync();
    expect(modele.demarrerAvecWindows).toBe(false);
    expect(e.voir(modele)).toEqual([]);
  });

  test('a field first read (null before) is not a change; lists compare as JSON', () => {
    const a = instantane({ ...modeleParDefaut(), profilPublic: null });
    const b = instantane({ ...modeleParDefaut(), profilPublic: { actif: true, lien: '', show: {} } });
    expect(champsChanges(a, b)).toEqual([]);
    const c = instantane({ ...modeleParDefaut(), profilPublic: { actif: true, lien: 'x', show: { live: false } } });
    expect(champsChanges(b, c)).toEqual(['profilPublic']);
  });
});

describe('reading and writing through the canal', async () => {
  const { nouveauDepart, stockageMemoire } = await import('./aide.js');
  const r = await import('../../../src/principale/ecrans/reglages/reglages.svelte.js');
  const compte = await import('../../../src/principale/ecrans/reglages/compte.js');

  test('signed out, the model is built without one server read', async () => {
    const c = nouveauDepart({ commandes: { etat_compte: { connecte: false, serveur: 'https://kavro.app' } } });
    const m = await r.relireModele();
    expect(c.chemins()).toEqual([]);
    expect(m.connecte).toBe(false);
    expect(m.clan).toBeNull();
  });

  test('signed in, every source is read once, and the fixtures make a full model', async () => {
    const c = nouveauDepart();
    const m = await r.relireModele();
    expect(c.chemins().sort()).toEqual(['GET api/account', 'GET api/me/mail', 'GET api/me/sharing', 'GET api/public-profile', 'GET api/ranking/global', 'GET clans', 'GET friends', 'GET me', 'GET my-clan-requests']);
    expect(m).toMatchObject({ connecte: true, peutExporter: true, classementTous: { visible: true }, tokensVisibles: true });
    expect(m.clan.membres).toHaveLength(3);
  });

  // Offline, "Ce que le clan voit" once showed "HORS DU CLAN" over an empty box: the server's
  // settings of the last read stay, dated; without any read they stay empty and undated.
  test('offline, the server settings of the last read stay, with their time', async () => {
    stockageMemoire();
    const { poserCompte } = await import('../../../src/principale/services/copies.js');
    poserCompte({ connecte: true, serveur: 'https://kavro.app', code: 'MOI00001' });
    nouveauDepart({ horsLigne: true });
    const vide = await r.relireModele();
    expect([vide.classementTous, vide.profilPublic, vide.gardeQuand]).toEqual([null, null, 0]);
    nouveauDepart();
    expect((await r.relireModele()).gardeQuand).toBe(0);
    nouveauDepart({ horsLigne: true });
    const m = await r.relireModele();
    expect(m).toMatchObject({ classementTous: { visible: true }, tokensVisibles: true });
    expect(m.profilPublic).not.toBeNull();
    expect(m.clan.membres).toHaveLength(3);
    expect(m.gardeQuand).toBeGreaterThan(0);
  });

  test('choosing a language sets the preference and the local key, reloads only when the language in use changes, and the settings open again where they were', async () => {
    const stockage = stockageMemoire();
    const session = new Map();
    globalThis.sessionStorage = { getItem: (k) => session.get(k) ?? null, setItem: (k, v) => session.set(k, String(v)), removeItem: (k) => session.delete(k) };
    const c = nouveauDepart();
    const { page } = await import('../../../src/principale/magasin.svelte.js');
    const recharges = [];
    r.poserRechargement((langue) => recharges.push(langue));
    await r.changerLangue('en', 'fr'); // the page runs in English here
    expect(stockage.getItem('kavro.langue')).toBe('en');
    expect(recharges).toEqual([]);
    expect(r.rouvrirApresLangue()).toBe(false);
    page.volet = 'p-acc';
    r.etat.fenetre = true;
    await r.changerLangue('auto', 'fr');
    expect(stockage.getItem('kavro.langue')).toBeNull();
    // The page reloads in the system's language, once: the core's relay of the change reloads it no second time.
    expect(recharges).toEqual(['fr']);
    r.rechargerDansLaLangue('fr');
    expect(recharges).toEqual(['fr']);
    expect(c.appels.filter((a) => a.cmd === 'changer_preference').map((a) => a.args)).toEqual([{ nom: 'langue', valeur: 'en' }, { nom: 'langue', valeur: null }]);
    // The reloaded page: the settings on the account panel, the window on the language panel, once.
    page.ouvert = 'today';
    page.volet = '';
    const volets = [];
    globalThis.window = new EventTarget();
    window.addEventListener('kavro-volet', (e) => volets.push(e.detail));
    try {
      expect(r.rouvrirApresLangue()).toBe(true);
      expect([page.ouvert, page.volet, volets]).toEqual(['set', 'p-acc', ['lang']]);
      expect(r.rouvrirApresLangue()).toBe(false);
    } finally {
      delete globalThis.window;
      delete globalThis.sessionStorage;
    }
  });

  // A check that ended while "Plus de réglages" was open never reached it: the panel kept
  // "You're up to date." and, closed and opened again, the old time and error.
  test('the settings follow the update state the core says while they are open, and stop after', async () => {
    nouveauDepart();
    let dire = null;
    let arrets = 0;
    const attendre = (nom, cb) => {
      expect(nom).toBe('etat-maj');
      dire = (payload) => cb({ payload });
      return Promise.resolve(() => { arrets += 1; });
    };
    const arreter = r.suivreLesMaj(attendre);
    await Promise.resolve();
    const base = { versionActuelle: '1.23.1', enLigne: null, disponible: false, installationEnCours: false, installation: 'utilisateur', retour: null };
    dire({ ...base, verificationEnCours: true, erreur: null, derniereVerification: null });
    expect([r.modele.miseAJour.etat, r.modele.verification]).toEqual(['jamais', true]);
    const echec = 'The update server could not say whether there is an update. Please try again later.';
    dire({ ...base, verificationEnCours: false, erreur: echec, derniereVerification: null });
    expect([r.modele.miseAJour, r.modele.verification]).toEqual([{ etat: 'echec', erreur: echec }, false]);
    dire({ ...base, verificationEnCours: false, erreur: null, derniereVerification: 1772600000 });
    expect([r.modele.miseAJour, r.modele.verifieA]).toEqual([{ etat: 'ajour' }, 1772600000]);
    dire('garbage');
    expect(r.modele.miseAJour).toEqual({ etat: 'ajour' });
    arreter();
    expect(arrets).toBe(1);
    dire({ ...base, verificationEnCours: true, erreur: null, derniereVerification: null });
    expect(r.modele.verification).toBe(false);
  });

  test('stopped before the core took the listener, the listener goes as soon as it is taken', async () => {
    let prendre;
    let arrets = 0;
    const arreter = r.suivreLesMaj(() => new Promise((resolve) => { prendre = () => resolve(() => { arrets += 1; }); }));
    arreter();
    prendre();
    await Promise.resolve();
    await Promise.resolve();
    expect(arrets).toBe(1);
  });

  test('the window opening reads the update state again', async () => {
    nouveauDepart({ commandes: { etat_maj: { versionActuelle: '1.23.1', erreur: 'Kavro could not reach the update server. Check your connection and try again.', derniereVerification: null } } });
    await r.relireLesMaj();
    expect(r.modele.miseAJour.etat).toBe('echec');
  });

  test('a refused start with the session reads the system back', async () => {
    nouveauDepart({ commandes: { changer_demarrage_avec_windows: { $refus: 'Permission denied' }, demarrage_avec_windows: false } });
    expect(await r.executer({ genre: 'demarrage', actif: true })).toMatchObject({ ok: false, valeur: false });
  });

  test('the export is pretty JSON named by the day, and says done only when written', async () => {
    nouveauDepart();
    const ecrits = [];
    const enregistrer = async (nom, contenu) => {
      ecrits.push({ nom, contenu });
      return ecrits.length === 1 ? { ok: false, erreur: 'Permission denied' } : { ok: true, fichier: `/dl/${nom.replace('.json', '-2.json')}` };
    };
    const maintenant = new Date('2026-03-04T10:00:00Z');
    const echec = await compte.exporterMesDonnees({ maintenant, enregistrer });
    expect(echec).toMatchObject({ ok: false });
    expect(echec.texte).toContain('Permission denied');
    const ok = await compte.exporterMesDonnees({ maintenant, enregistrer });
    expect(ok).toMatchObject({ ok: true, fichier: 'Kavro-export-2026-03-04-2.json' });
    expect(ecrits[0].nom).toBe('Kavro-export-2026-03-04.json');
    expect(ecrits[0].contenu).toMatch(/^\{\n {2}"account": \{\n {4}"code": "MOI00001"/);
  });

  test('account errors: wrong password, taken, no answer; the e-mail checks come first', async () => {
    nouveauDepart({ serveur: { 'POST api/account/email/change': { $refus: { erreur: 'taken', statut: 409, raison: 'taken' } } } });
    expect(await compte.demanderChangementEmail('x@y', 'pw', 'a@b.fr')).toMatchObject({ ok: false, texte: 'Check this email: it needs an @ and a domain.' });
    expect(await compte.demanderChangementEmail('A@B.fr', 'pw', 'a@b.fr')).toMatchObject({ texte: 'This is already your email.' });
    expect(await compte.demanderChangementEmail('n@b.fr', 'pw', 'a@b.fr')).toMatchObject({ texte: 'This email already has an account.' });
    expect(compte.erreurChangementEmail({ erreur: 'x', statut: 401 })).toBe('This isn’t your password. Try again.');
    expect(compte.erreurChangementEmail({ erreur: 'x', statut: null })).toMatch(/^Kavro isn’t answering/);
    nouveauDepart({ commandes: { changer_mot_de_passe: { $refus: { erreur: 'no', statut: 403 } } } });
    expect(await compte.changerMotDePasse('ancien', 'nouveau-long')).toMatchObject({ ok: false, texte: 'This isn’t your current password. Try again.' });
  });

  test('leaving the clan reloads the clans then the page; deactivating posts "left" for today', async () => {
    const c = nouveauDepart();
    let apres = 0;
    await compte.quitterLeClan('clan-forge', { apres: () => { apres += 1; } });
    await compte.desactiverLeCompte({ maintenant: new Date('2026-03-04T10:00:00'), apres: () => { apres += 1; } });
    const suite = c.appels.filter((a) => a.cmd !== 'api' || a.args.methode === 'POST').map((a) => (a.cmd === 'api' ? `POST ${a.args.chemin} ${JSON.stringify(a.args.corps)}` : a.cmd));
    expect(suite).toEqual(['POST clan-leave {"id":"clan-forge"}', 'relire_clans', 'POST status {"kind":"left","today":"2026-03-04"}', 'deconnexion']);
    expect(apres).toBe(2);
  });
});
