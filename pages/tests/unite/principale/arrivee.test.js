import { beforeEach, describe, expect, test, vi } from 'vitest';
import { listeDesEtapes, etapesMontrees, estRevenant } from '../../../src/principale/arrivee/etapes.js';
import { chercherMetiers, groupeDuTexte, normaliser, METIERS, FAMILLES } from '../../../src/principale/arrivee/metiers.js';
import { profilDepuisServeur, corpsDuProfil, nomDuMontant, valeurDeLHeure, JOBS } from '../../../src/principale/arrivee/profil.js';
import { minutesDeFoule, erreurInscription, erreurConnexion, erreurCode, nomDuClan, porteDe, emailValide, codeSixChiffres, verifierPhoto } from '../../../src/principale/arrivee/compte.js';
import { creationFermee } from '../../../src/principale/arrivee/regles-clan.js';
import { finirArrivee, sitesDesVoleurs } from '../../../src/principale/arrivee/finir.js';
import { etapeSuivante, etapePrecedente, premiereEtape, lienAResoudre } from '../../../src/principale/entree/flux.js';
import { _oublierPreferences } from '../../../src/shared/api.js';
import { nouveauDepart, page } from './aide.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

describe('step lists', () => {
  test.each([
    [{ sansCompte: true }, ['ob1', 'ob2', 'ob3', 'ob4', 'ob5', 'ob6', 'ob7', 'compte'], ['ob1', 'ob2', 'ob6', 'ob7', 'compte']],
    [{ sansCompte: false }, ['ob1', 'ob2', 'ob3', 'ob4', 'ob5', 'ob6', 'ob7'], ['ob1', 'ob2', 'ob6', 'ob7']],
    [{ revenant: true }, ['ob1', 'ob2', 'ob3', 'ob4'], ['ob1', 'ob2']],
    [{ revenant: true, sansCompte: true }, ['ob1', 'ob2', 'ob3', 'ob4', 'ob5', 'ob6', 'ob7', 'compte'], ['ob1', 'ob2', 'ob6', 'ob7', 'compte']],
    [{ refaire: true }, ['ob1', 'ob2', 'ob4'], ['ob1', 'ob2']],
  ])('%o', (choix, liste, montrees) => {
    expect(listeDesEtapes(choix)).toEqual(liste);
    expect(etapesMontrees(liste)).toEqual(montrees);
  });
  test('without ob2, ob4 is its own step', () => expect(etapesMontrees(['ob1', 'ob4'])).toEqual(['ob1', 'ob4']));
  test('a returning user has time on an earlier day', () => {
    expect(estRevenant({ days: [{ date: '2026-03-01', seconds: 60 }] }, '2026-03-04')).toBe(true);
    expect(estRevenant({ days: [{ date: '2026-03-04', seconds: 600 }, { date: '2026-03-01', seconds: 0 }] }, '2026-03-04')).toBe(false);
  });
});

describe('job search', () => {
  test('normalised text: accents, case, runs of other characters', () => expect(normaliser('  Dév-Ops  & Co!! ')).toBe('dev ops & co'));
  test.each([
    ['Dév', 'dev'],
    ['dropship', 'drop'],
    ['closer', 'closer'],
  ])('%s finds %s first', (q, id) => expect(chercherMetiers(q)[0].id).toBe(id));
  test('skool finds the community and course jobs', () => expect(chercherMetiers('skool').map((m) => m.id)).toEqual(['cm', 'info']));
  test('a keyword is found inside from 4 characters, not below', () => {
    expect(chercherMetiers('hopi').map((m) => m.id)).toContain('ecom');
    expect(chercherMetiers('hop').map((m) => m.id)).not.toContain('ecom');
  });
  test('at most 6 results, by score then catalogue order', () => {
    const r = chercherMetiers('a');
    expect(r.length).toBeLessThanOrEqual(6);
    expect(r[0].id).toBe('smma');
  });
  test('a written job joins the group of the best-scoring job; none gives "other"', () => {
    expect(groupeDuTexte('monteur de vidéos youtube')).toBe('monteur');
    expect(groupeDuTexte('zzzz qqqq')).toBe('other');
  });
  test('the catalogue: 42 jobs, 9 families, the 13 job ids', () => {
    expect(METIERS).toHaveLength(42);
    expect(FAMILLES).toHaveLength(9);
    expect(new Set(METIERS.map((m) => m.job))).toEqual(new Set(JOBS));
  });
});

describe('profile', () => {
  test('server values read into the form; unknown job → the last, missing → the first', () => {
    expect(profilDepuisServeur({ job: 'inconnu' }).job).toBe(JOBS.length - 1);
    expect(profilDepuisServeur({}).job).toBe(0);
    const p = profilDepuisServeur({ exists: true, job: 'saas', hoursGoal: 10, workDays: [1, 2, 3, 4, 5, 6], monthlyGoalEur: 5000, verdictHour: 21, metierText: 'x'.repeat(50) });
    expect([p.job, p.goal, p.days, p.money, p.verdictH, p.metierTexte.length]).toEqual([1, 3, 6, 3, 21, 40]);
    const corps = corpsDuProfil({ ...p, metier: 'ecrit' }, { tz: 'Europe/Paris' });
    expect(corps).toMatchObject({ job: 'saas', hoursGoal: 10, workDays: [1, 2, 3, 4, 5, 6], monthlyGoalEur: 5000, verdictHour: 21, tz: 'Europe/Paris', metier: 'ecrit' });
  });
  test('money labels and the value of an hour', () => {
    expect([1000, 2999, 3000, 7500, 15000, 50000, 150000, 500000].map(nomDuMontant)).toEqual(['PREMIER SALAIRE', 'PREMIER SALAIRE', 'ÇA PAIE LE LOYER', 'CLUB DES 10K', 'ADIEU LE 9-5', 'GROS POISSON', 'REQUIN', 'BALEINE']);
    expect(valeurDeLHeure(10000, 8, 5)).toBeCloseTo(10000 / (8 * 5 * 52 / 12));
  });
});

describe('account errors', () => {
  test.each([
    [{ attendre: 90, erreur: 'too many requests' }, 2],
    [{ erreur: 'Too many requests, retry in 30 seconds' }, 1],
    [{ erreur: 'too many requests: wait 10' }, 10],
    [{ erreur: 'too many requests' }, 4],
    [{ erreur: 'too many requests, 5000 minutes' }, 1440],
  ])('crowd wait of %o: %i min', (r, n) => expect(minutesDeFoule(r)).toBe(n));
  test.each([
    [null, 'texte', 'Kavro ne répond pas. Vérifie ta connexion, puis réessaie.'],
    [{ statut: 503, erreur: 'Too many requests' }, 'foule', 'Trop de monde arrive en même temps'],
    [{ statut: 403, erreur: 'x', raison: 'clan_needs_invites' }, 'regle', 'Invite 3 amis sur Kavro pour créer ton clan (1 sur 3). Reviens à l\'étape d\'avant pour coller un code de clan, ou pars dans le lobby.'],
    [{ statut: 409, erreur: 'Someone is already called Léa' }, 'texte', 'Ce prénom est déjà pris dans ce clan. Ajoute une initiale.'],
    [{ statut: 409, erreur: 'already registered, log in instead' }, 'deja', 'Un compte existe déjà avec cet e-mail.'],
    [{ statut: 500, erreur: 'boom' }, 'texte', 'Le compte n\'a pas pu se créer. Réessaie dans une minute.'],
  ])('sign-up failure %o', (r, genre, texte) => expect(erreurInscription(r, { besoin: 3, invites: 1 })).toMatchObject({ genre, texte }));
  test.each([
    [{ statut: null }, 'Kavro ne répond pas. Vérifie ta connexion, puis réessaie.'],
    [{ statut: 429, attendre: 61 }, 'Trop d\'essais. Réessaie dans 2 min.'],
    [{ statut: 429 }, 'Trop d\'essais. Réessaie dans 5 min.'],
    [{ statut: 401 }, 'Mauvais e-mail ou mot de passe.'],
    [{ statut: 500 }, 'La connexion n\'a pas abouti. Réessaie dans une minute.'],
  ])('sign-in failure %o', (r, texte) => expect(erreurConnexion(r)).toBe(texte));
  test('six-digit codes', () => {
    expect(erreurCode({ raison: 'expired', statut: 400 })).toEqual({ texte: 'Ce code a expiré.', renvoyer: true });
    expect(erreurCode({ statut: 429 }).texte).toBe('Trop de codes faux.');
    expect(erreurCode({ statut: 400 }).texte).toBe('Mauvais code. Vérifie les 6 chiffres.');
    expect(codeSixChiffres('12a3 4-567')).toBe('123456');
  });
  test('doors, clan names, e-mails, photos', () => {
    expect(nomDuClan('x'.repeat(30), 'Léa')).toHaveLength(22);
    expect(nomDuClan('', 'Léa Martin')).toBe('Clan de Léa');
    expect(porteDe({ start: 'join', code: 'AB12' })).toEqual({ porte: 'rejoindre', code: 'AB12' });
    expect(porteDe({ start: 'new', nomClan: '', prenom: 'Tom' })).toEqual({ porte: 'creer', nom: 'Clan de Tom', langue: 'fr' });
    expect(porteDe({ start: 'salle' })).toBeUndefined();
    expect(['a@b.co', 'a@b.c', 'ab.co', 'a@@b.co', 'a b@c.de'].map(emailValide)).toEqual([true, false, false, false, false]);
    expect(verifierPhoto({ type: 'image/png', size: 8388608 })).toBe('');
    expect(verifierPhoto({ type: 'image/png', size: 8388609 })).toBe('Image trop lourde : 8 Mo au plus.');
    expect(verifierPhoto({ type: 'image/svg+xml', size: 10 })).not.toBe('');
  });
  test('clan creation closed by the referral rule', () => {
    expect(creationFermee({ parrainage: { clan: { canCreate: false } }, besoin: 0, sansCompte: false })).toBe(true);
    expect(creationFermee({ parrainage: null, besoin: 3, sansCompte: true })).toBe(true);
    expect(creationFermee({ parrainage: null, besoin: 3, sansCompte: false })).toBe(false);
    expect(creationFermee({ parrainage: null, besoin: 0, sansCompte: true })).toBe(false);
  });
});

describe('entry flow', () => {
  test('next steps and the way back', () => {
    expect(etapeSuivante('compte', { passwordReset: true })).toBe('verifier');
    expect(etapeSuivante('compte')).toBe('regles');
    expect(['regles', 'epingler', 'souris'].map((e) => etapeSuivante(e))).toEqual(['epingler', 'souris', 'objectif']);
    expect(etapeSuivante('objectif', { porte: { porte: 'creer' } })).toBe('pret');
    expect(etapeSuivante('objectif', { porte: { porte: 'rejoindre' } })).toBe('attente');
    expect(etapeSuivante('objectif')).toBeNull();
    expect(etapePrecedente('compte', { porte: 'ouvert' })).toBe('clans-ouverts');
    expect(etapePrecedente('compte', null)).toBe('accueil');
    expect(etapePrecedente('oubli-code')).toBe('oubli');
    expect(['accueil', 'pret', 'verifier', 'attente'].map((e) => etapePrecedente(e))).toEqual([null, null, null, null]);
    expect(premiereEtape('accueil', { enApplication: true, videoVue: false })).toBe('video');
    expect(premiereEtape('accueil', { enApplication: false, videoVue: false, lienEnAttente: true })).toBe('rejoindre');
    expect(lienAResoudre(' ab-12 cd ')).toBe('ab12cd');
    expect(lienAResoudre('https://kavro.app/c/AB12')).toBe('https://kavro.app/c/AB12');
  });
});

describe('finishing the arrival', () => {
  beforeEach(() => {
    _oublierPreferences();
  });
  const commencer = (surcharges = {}) => {
    const c = nouveauDepart(surcharges);
    globalThis.window = { ...(globalThis.window ?? {}) };
    page.profil = profilDepuisServeur({ job: 'saas', hoursGoal: 6, stealers: ['phone'] });
    page.profilLu = 'ok';
    page.fonctions = { room: true };
    const toasts = [];
    return { c, toasts, toast: (g, v) => toasts.push({ g, v }) };
  };
  const commandes = (c) => c.appels.map((a) => (a.cmd === 'api' ? `${a.args.methode} ${a.args.chemin}` : a.cmd));

  test('a redo (no ob7) saves and says so, nothing else', async () => {
    const { c, toasts, toast } = commencer();
    expect(await finirArrivee({ etapes: ['ob1', 'ob2', 'ob4'] }, toast)).toBe('refait');
    expect(commandes(c)).toEqual(['POST api/profile', 'changer_preference', 'changer_preference']);
    expect(toasts[0].g).toBe('C\'est réglé. Tes heures et ton clan n\'ont pas bougé.');
    expect(page.arrivee).toBe(false);
    expect(page.ouvert).toBe('today');
  });
  test('with ob3 the stealers\' sites go to the counter; the goal also becomes the dial\'s', async () => {
    const { c, toast } = commencer();
    await finirArrivee({ etapes: ['ob1', 'ob2', 'ob3', 'ob4', 'ob5', 'ob6', 'ob7'], start: 'salle', lobby: 'codeurs' }, toast);
    const reglage = c.appels.find((a) => a.cmd === 'changer_reglage_compteur');
    expect(reglage.args).toEqual({ nom: 'distractingSites', valeur: 'twitch.tv, netflix.com, kick.com, primevideo.com' });
    expect(commandes(c)).toContain('demarrer_session');
    const prefs = c.appels.filter((a) => a.cmd === 'changer_preference').map((a) => a.args);
    expect(prefs).toEqual([{ nom: 'finale_arrivee_faite', valeur: true }, { nom: 'objectifJour', valeur: 6 }]);
  });
  // The arrival's answers were typed over a profile this run never read (a failed read,
  // a kept state): the account's own profile, found on the way, is never written over.
  test.each([
    ['the account has a profile: it is taken and kept, nothing written', { exists: true, job: 'immo', hoursGoal: 10 }, ['GET api/profile'], 'immo', ''],
    ['the server says none: the answers are written', { exists: false }, ['GET api/profile', 'POST api/profile'], 'saas', ''],
    ['no answer: nothing written, the toast says so', { $refus: { erreur: 'Operation timed out', statut: null } }, ['GET api/profile'], 'saas', 'Pas enregistré. Réessaie.'],
    ['a reply of the wrong shape is no answer', [1, 2], ['GET api/profile'], 'saas', 'Pas enregistré. Réessaie.'],
  ])('finishing over a profile not read this run: %s', async (_, reponse, ecrits, job, toastAttendu) => {
    const { c, toasts, toast } = commencer({ serveur: { 'GET api/profile': reponse } });
    page.profilLu = 'hors';
    await finirArrivee({ etapes: ['ob1', 'ob2', 'ob4', 'ob7'], start: 'salle' }, toast);
    expect(commandes(c).filter((x) => x.includes('api/profile'))).toEqual(ecrits);
    expect(JOBS[page.profil.job]).toBe(job);
    expect(toasts.some((t) => t.g === toastAttendu)).toBe(toastAttendu !== '');
    const poste = c.appels.find((a) => a.cmd === 'api' && a.args.methode === 'POST');
    if (poste) expect(poste.args.corps).toMatchObject({ job: 'saas', hoursGoal: 6, stealers: ['phone'] });
  });
  test('sites of the stealers', () => {
    expect(sitesDesVoleurs(['social']).split(', ')).toHaveLength(13);
  });
  test('without a clan yet: join by code sends rejoindre_clan; new runs creer_clan', async () => {
    let { c, toasts, toast } = commencer();
    page.aUnClan = false;
    await finirArrivee({ etapes: ['ob7'], start: 'join', code: 'ab12' }, toast);
    expect(c.appels.find((a) => a.cmd === 'rejoindre_clan').args).toEqual({ code: 'AB12' });
    expect(toasts.at(-1).g).toBe('Demande envoyée. Ta session compte déjà.');
    ({ c, toasts, toast } = commencer({ commandes: { creer_clan: { $refus: { erreur: 'x', raison: 'clan_needs_invites' } } } }));
    page.aUnClan = false;
    page.invitationsPourClan = 3;
    await finirArrivee({ etapes: ['ob7'], start: 'new', nomClan: 'Forge' }, toast);
    expect(c.appels.find((a) => a.cmd === 'creer_clan').args).toEqual({ nom: 'Forge' });
    expect(toasts.at(-1).g).toMatch(/^Invite 3 amis sur Kavro pour créer ton clan \(0 sur 3\)\. Rejoins d'abord un clan/);
  });
  test('an account made with a join door: account and clan read again, the request toast names the clan', async () => {
    const { c, toasts, toast } = commencer();
    await finirArrivee({ etapes: ['ob7', 'compte'], start: 'join', code: 'AB12', nomClan: 'Forge', compteCree: true }, toast);
    expect(commandes(c)).toContain('etat_compte');
    expect(toasts.at(-1)).toEqual({ g: 'Session lancée. Ta demande est partie chez <b>{clan}</b> : le chef t\'accepte, puis tu apparais dans son classement.', v: { clan: 'Forge' } });
  });
  test('no clan decision: the lobby toast with the room flag', async () => {
    const { toasts, toast } = commencer();
    page.aUnClan = true;
    await finirArrivee({ etapes: ['ob7'], start: 'salle', lobby: 'codeurs' }, toast);
    expect(toasts.at(-1)).toEqual({ g: 'Session lancée. Tu es dans le lobby des <b>{lobby}</b>.', v: { lobby: 'codeurs' } });
  });
});
