// The settings model shared by the settings screen and the "Plus de réglages"
// window: defaults, then the live values of the core, the preferences and the
// server; and the small rules of their rows. Pure: no store, no bridge.
import { TEXTE_SITES_DISTRAYANTS } from '../../../shared/sites.js';
import { hhmm } from '../../../shared/formats.js';
import { tr } from '../../../shared/traduction.js';
import { OBJECTIFS_H } from '../../arrivee/profil.js';
import { AMBIANCES, STYLES } from '../../musique/regles.js';

export const PANNEAUX = ['metier', 'objectif', 'clan', 'alarme', 'compte', 'bloques', 'admin'];

const ALIAS = {
  'p-job': 'metier', 'p-phone': 'metier', 'p-goal': 'objectif', 'p-see': 'clan', 'p-alarm': 'alarme',
  'p-acc': 'compte', 'p-bug': 'ecrire', 'p-blocked': 'bloques', 'p-admin': 'admin',
};

// The panel a request names ("p-job", "objectif"…); anything else opens the first.
export function panneauDeLAlias(nom) {
  const n = String(nom ?? '');
  if (ALIAS[n]) return ALIAS[n];
  return PANNEAUX.includes(n) || n === 'ecrire' ? n : 'metier';
}

// The panels listed, in order: blocked players with the flag `blocks`, admin for
// an administrator with the flag `admin`.
export function panneauxVisibles(fonctions = {}, administrateur = false) {
  return PANNEAUX.filter((p) => (p === 'bloques' ? fonctions.blocks === true : p === 'admin' ? fonctions.admin === true && administrateur : true));
}

const vrai = (v) => v !== false; // on unless set false
const nombre = (v, defaut) => (typeof v === 'number' && Number.isFinite(v) ? v : defaut);
const objet = (v) => (v && typeof v === 'object' && !Array.isArray(v) ? v : null);

export const langueDuSysteme = (navigateur) => (String(navigateur ?? '').toLowerCase().startsWith('fr') ? 'fr' : 'en');

// `langueChoisie`: the language this page was loaded with by choice ("kavro.langue"), so that the
// language control shows it before the preferences are read (after a change, the page reloads).
export function modeleParDefaut({ langueNavigateur = 'fr', langueChoisie = null } = {}) {
  return {
    connecte: false,
    auto: true, reunion: true, sons: true, rougeSilencieux: false, sites: TEXTE_SITES_DISTRAYANTS,
    mode: 'barre', objectifHeures: 8, volume: 50, attenteIA: true,
    musique: true, ambiance: 'auto', volumeMusique: 50, micCoupe: true, styleMusique: 'flow',
    alerteFlamme: true, alerteDepasse: true, alerteSemaine: true,
    langue: langueChoisie === 'en' || langueChoisie === 'fr' ? langueChoisie : 'auto', langueSysteme: langueDuSysteme(langueNavigateur), dev: false,
    finaleFormes: true, finaleVannes: true,
    demarrerAvecWindows: false,
    version: '', verifieA: null, verification: false, disponible: false, miseAJour: { etat: 'ajour' }, maj: null,
    partageApps: true, email: '', emailConfirme: false, courrier: false, peutExporter: false, peutSupprimer: false,
    peutChangerEmail: false, administrateur: false,
    amisAnciens: 0, classementTous: null, profilPublic: null, rougesVisibles: null, tokensVisibles: null,
    mails: null,
    synchro: '', serveur: '', codeCompte: '', horsLigne: false, gardeQuand: 0,
    clan: null, demande: null,
  };
}

const deux = (n) => String(n).padStart(2, '0');

// "H:MM" ("9 h 05" in French) of an instant in seconds, with " (DD/MM)" when it is not today.
export function texteSynchro(secondes, maintenant = new Date(), fr = false) {
  if (typeof secondes !== 'number' || !Number.isFinite(secondes) || secondes <= 0) return '';
  const d = new Date(secondes * 1000);
  const n = new Date(maintenant);
  const memeJour = d.getFullYear() === n.getFullYear() && d.getMonth() === n.getMonth() && d.getDate() === n.getDate();
  return `${fr ? hhmm(d) : `${d.getHours()}:${deux(d.getMinutes())}`}${memeJour ? '' : ` (${deux(d.getDate())}/${deux(d.getMonth() + 1)})`}`;
}

// The server address without its scheme and trailing slashes.
export const hoteDuServeur = (adresse) => String(adresse ?? '').trim().replace(/^[a-z][a-z0-9+.-]*:\/\//i, '').replace(/\/+$/, '');

function lireClan(clans, compte, hote) {
  const liste = Array.isArray(clans) ? clans.filter(objet) : [];
  const c = liste.find((x) => x.id === compte?.clanId) ?? liste[0];
  if (!c) return null;
  const membres = (Array.isArray(c.members) ? c.members : []).filter(objet).map((m) => ({
    code: String(m.code ?? ''),
    nom: String(m.name ?? ''),
    moi: m.isMe === true,
    chef: m.role === 'admin',
    adjoint: m.deputy === true,
    arrive: typeof m.joinedAt === 'number' ? (m.joinedAt > 1e11 ? m.joinedAt / 1000 : m.joinedAt) : null,
  }));
  const s = objet(c.share) ?? {};
  const code = String(c.code ?? '');
  return {
    id: String(c.id ?? ''),
    nom: String(c.name ?? ''),
    code,
    chef: c.role === 'admin' || membres.some((m) => m.moi && m.chef),
    membres,
    partage: { apps: vrai(s.apps), live: vrai(s.live), socials: vrai(s.socials), tasks: vrai(s.tasks), sessions: s.sessions === true, tokens: vrai(s.tokens) },
    conseille: nombre(c.advised, 12),
    limite: nombre(c.limit, 20),
    lien: code ? `${hote}/c/${code}` : '',
  };
}

function lireProfilPublic(v, hote) {
  const p = objet(v);
  if (!p) return null;
  const s = objet(p.show) ?? {};
  const handle = typeof p.handle === 'string' ? p.handle : '';
  const chemin = typeof p.path === 'string' && p.path ? p.path : handle ? `/u/${handle}` : '';
  return {
    actif: p.enabled === true,
    lien: chemin ? `${hote}${chemin.startsWith('/') ? '' : '/'}${chemin}` : '',
    show: { live: vrai(s.live), streak: vrai(s.streak), rank: vrai(s.rank), trophies: vrai(s.trophies) },
  };
}

// The model from its sources: { compteur (reglages_compteur), prefs, demarrage,
// maj (etat_maj), compte (etat_compte), and, signed in only, me, account, friends,
// ranking, publicProfile, sharing, mails, clans, demandes }. A source that failed is
// undefined and leaves its defaults.
export function modeleDepuis(s = {}, { langueNavigateur = 'fr', maintenant = new Date(), fr = true, retourVu = false } = {}) {
  const m = modeleParDefaut({ langueNavigateur });
  const c = objet(s.compteur) ?? {};
  m.auto = vrai(c.autoStart);
  m.reunion = vrai(c.meetingDetection);
  m.sons = vrai(c.soundEnabled);
  m.rougeSilencieux = c.redScreenSilent === true;
  if (typeof c.distractingSites === 'string') m.sites = c.distractingSites;

  const p = objet(s.prefs) ?? {};
  m.mode = p.modeChrono === 'icone' ? 'icone' : 'barre';
  m.objectifHeures = nombre(p.objectifJour, 8);
  m.volume = nombre(p.volumeSons, 50);
  m.attenteIA = vrai(p.attenteIA);
  m.musique = vrai(p.musiqueOn);
  m.ambiance = AMBIANCES.includes(p.musiqueAmbiance) ? p.musiqueAmbiance : 'auto';
  m.volumeMusique = nombre(p.musiqueVolume, 50);
  m.micCoupe = vrai(p.musiqueMicro);
  m.styleMusique = STYLES.includes(p.musiqueStyle) ? p.musiqueStyle : 'flow';
  for (const a of ['alerteFlamme', 'alerteDepasse', 'alerteSemaine']) m[a] = vrai(p[a]);
  m.langue = p.langue === 'en' || p.langue === 'fr' ? p.langue : 'auto';
  m.dev = p.dev === true;
  m.finaleFormes = vrai(p.finale_formes);
  m.finaleVannes = vrai(p.finale_vannes);

  if (typeof s.demarrage === 'boolean') m.demarrerAvecWindows = s.demarrage;

  const maj = objet(s.maj);
  if (maj) {
    m.maj = maj;
    m.version = typeof maj.versionActuelle === 'string' ? maj.versionActuelle : '';
    m.verifieA = typeof maj.derniereVerification === 'number' ? maj.derniereVerification : null;
    m.verification = maj.verificationEnCours === true;
    m.disponible = maj.disponible === true;
    m.miseAJour = etatMiseAJour(maj, { fr, maintenant, retourVu });
  }

  const compte = objet(s.compte);
  m.connecte = compte?.connecte === true;
  if (compte) {
    m.serveur = typeof compte.serveur === 'string' ? compte.serveur : '';
    m.codeCompte = typeof compte.code === 'string' ? compte.code : '';
    m.horsLigne = compte.dernierEnvoiOk === false;
    m.synchro = texteSynchro(compte.dernierOkA, maintenant, fr);
  }
  if (!m.connecte) return m;
  m.gardeQuand = typeof s.gardeQuand === 'number' ? s.gardeQuand : 0;

  const hote = hoteDuServeur(m.serveur);
  const me = objet(s.me);
  if (me) {
    m.partageApps = vrai(me.shareApps);
    if (typeof me.email === 'string') m.email = me.email;
    m.administrateur = me.admin === true || me.isAdmin === true;
  }
  const a = objet(s.account);
  if (a) {
    if (typeof a.email === 'string') m.email = a.email;
    m.emailConfirme = a.emailVerified === true;
    const f = objet(a.features) ?? {};
    m.courrier = f.passwordReset === true;
    m.peutExporter = f.exportData === true;
    m.peutSupprimer = f.deleteAccount === true;
    m.peutChangerEmail = f.emailChange === true;
  }
  const amis = Array.isArray(s.friends) ? s.friends : Array.isArray(s.friends?.friends) ? s.friends.friends : null;
  if (amis) m.amisAnciens = amis.length;
  const r = objet(s.ranking);
  if (r) m.classementTous = { visible: r.visible === true, legacy: r.legacy === true };
  m.profilPublic = lireProfilPublic(s.publicProfile, hote);
  const partage = objet(s.sharing);
  if (partage) {
    if (typeof partage.redScreensVisible === 'boolean') m.rougesVisibles = partage.redScreensVisible;
    if (typeof partage.tokensVisible === 'boolean') m.tokensVisibles = partage.tokensVisible;
  }
  const mails = objet(s.mails);
  if (mails) m.mails = { nudges: vrai(mails.nudges), news: vrai(mails.news) };
  m.clan = lireClan(s.clans, compte, hote);
  const demandes = Array.isArray(s.demandes?.requests) ? s.demandes.requests.filter(objet) : [];
  m.demande = m.clan ? null : demandes.find((d) => !d.status || d.status === 'pending') ?? null;
  return m;
}

// ---- Objectif ----

// Work days (L M M J V S D, the first five always on): a click on day i (1 to 7).
export function joursApresClic(actuel, jour) {
  if (jour <= 5) return 5;
  if (jour === actuel) return actuel;
  return jour;
}

// The verdict hour moves one hour later; past 22 it wraps to 18.
export const heureApresClic = (h) => (h >= 22 || h < 18 ? 18 : h + 1);

// The days of work in a month, as the hour's value counts them.
export const journeesParMois = (jours) => Math.round((jours * 52) / 12);

// "Presque": at less than goal hours × 6 min of the bar.
export const minutesDePresque = (heures) => heures * 6;

// Goal choices of the window: 2, 4, 6, 8 and 10 h, plus the current one.
export function choixObjectifs(actuel) {
  const base = [...OBJECTIFS_H];
  return typeof actuel === 'number' && actuel > 0 && !base.includes(actuel) ? [...base, actuel].sort((a, b) => a - b) : base;
}

// ---- Forms ----

// A link name: trimmed, lower case, 3 to 20 of a–z, 0–9 and "-", a letter or digit at both ends.
export function nomDeLien(texte) {
  const t = String(texte ?? '').trim().toLowerCase();
  return /^[a-z0-9][a-z0-9-]{1,18}[a-z0-9]$/.test(t) ? t : null;
}

// The member who becomes chief when the user leaves: the other who joined first.
export function prochainChef(membres = []) {
  const autres = membres.filter((m) => !m.moi);
  if (!autres.length) return null;
  return autres.reduce((a, b) => ((b.arrive ?? Infinity) < (a.arrive ?? Infinity) ? b : a));
}

// "de <name>" when the name starts with the word "clan", "du clan <name>" otherwise.
export const duClan = (nom) => (/^clan\b/i.test(String(nom).trim()) ? `de ${nom}` : `du clan ${nom}`);

// The sentence of the form that leaves the clan (French: the settings screen's language).
export function phraseQuitter(clan, fr = true) {
  const seul = clan.membres.filter((m) => !m.moi).length === 0;
  if (seul) {
    return fr
      ? `Tu es seul dans ${clan.nom} : en sortant, le clan se ferme et personne ne peut plus y entrer. Tes heures restent à toi.`
      : `You're alone in ${clan.nom}: when you leave, the clan closes and nobody can join it again. Your hours stay yours.`;
  }
  const suivant = clan.chef ? prochainChef(clan.membres) : null;
  if (fr) {
    const debut = `Tu sors du classement et de la discussion ${duClan(clan.nom)}, tes heures restent à toi, et `;
    return debut + (suivant ? `${suivant.nom} devient le chef.` : 'tu peux revenir avec le code.');
  }
  return `You leave the ranking and the chat of ${clan.nom}, your hours stay yours, and ` + (suivant ? `${suivant.nom} becomes the leader.` : 'you can come back with the code.');
}

// Feedback: 2000 characters unless the server gives a positive maximum.
export const maximumDuRetour = (v) => (typeof v?.maxLength === 'number' && v.maxLength > 0 ? Math.floor(v.maxLength) : 2000);

export function retourEnvoyable(texte, maximum, enCours) {
  const t = String(texte ?? '').trim();
  return !enCours && t.length >= 3 && t.length <= maximum;
}

// The export's file name (the date in UTC).
export const nomDeLExport = (maintenant = new Date()) => `Kavro-export-${new Date(maintenant).toISOString().slice(0, 10)}.json`;

// ---- Updates ----

// The window's update state from etat_maj, first match:
// installe (its step, and the percentage while downloading),
// impossible (a copy that does not update itself: `genre`, and the offered version when newer),
// retour (an update that could not start and Kavro went back, until the window has shown it: `refusee`),
// rejetee (the offered release's archive was refused for what it holds, or as damaged (`abimee`):
// the same one would be refused again, so it is not offered again, also after a restart),
// refusee (the offered update is not signed by Kavro),
// echec (the last check failed: `erreur`, the core's text),
// dispo (`sortie`: "today", the date, or "" when the manifest gives none that is a date; the notes;
// `erreur` of a failed install),
// jamais (no check has ended yet: nothing is known),
// ajour (the last check found nothing newer).
export function etatMiseAJour(maj, { fr = true, maintenant = new Date(), retourVu = false } = {}) {
  const m = objet(maj) ?? {};
  const enLigne = objet(m.enLigne);
  const version = typeof enLigne?.version === 'string' && enLigne.version ? enLigne.version : null;
  const erreur = typeof m.erreur === 'string' && m.erreur.trim() ? m.erreur : null;
  const disponible = m.disponible === true && version !== null;
  if (m.installationEnCours === true && version) {
    const p = String(m.progression ?? '');
    const etape = /v[ée]rif|signature/i.test(p) ? 2 : /install|relan|relaun/i.test(p) ? 3 : 1;
    const pourcent = /(\d{1,3})\s*%/.exec(p);
    return { etat: 'installe', version, etape, ...(pourcent && etape === 1 ? { pourcent: Number(pourcent[1]) } : {}) };
  }
  if (typeof m.installation === 'string' && m.installation !== 'utilisateur') {
    return { etat: 'impossible', genre: m.installation, ...(disponible ? { version } : {}) };
  }
  const refusee = typeof m.retour?.version === 'string' ? m.retour.version : null;
  if (refusee && !retourVu) return { etat: 'retour', refusee };
  const rejetee = typeof m.archiveRefusee?.version === 'string' ? m.archiveRefusee.version : null;
  if (rejetee && disponible && rejetee === version) return { etat: 'rejetee', version, abimee: m.archiveRefusee.raison === 'abimee' };
  if (erreur && version && /sign/i.test(erreur)) return { etat: 'refusee', version };
  if (erreur && !disponible) return { etat: 'echec', erreur };
  if (disponible) {
    const aujourdhui = new Date(maintenant).toISOString().slice(0, 10);
    const date = dateDuManifeste(enLigne.date);
    const notesFr = typeof enLigne.notesFr === 'string' ? enLigne.notesFr : '';
    const texte = fr && notesFr.trim() ? notesFr : typeof enLigne.notes === 'string' ? enLigne.notes : '';
    const notes = texte.split(/\r?\n/).map((l) => l.trim().replace(/^[-•*]\s*/, '').trim()).filter(Boolean);
    const sortie = date && date === aujourdhui ? 'today' : date;
    return { etat: 'dispo', version, sortie, notes, ...(erreur ? { erreur } : {}) };
  }
  return typeof m.derniereVerification === 'number' ? { etat: 'ajour' } : { etat: 'jamais' };
}

// What the panel shows: while a check runs, the checking state alone, in place of what the last
// check or install left (a failure, a refusal); an install and a copy that does not update itself
// stay as they are.
export function vueDeLaMaj(miseAJour, verification) {
  const etat = miseAJour?.etat;
  if (verification && etat !== 'installe' && etat !== 'impossible' && etat !== 'dispo') return { etat: 'verification' };
  return miseAJour ?? { etat: 'jamais' };
}

// The Version line of the settings says what the Updates panel says: its button's label, whether
// it is the accent one, and whether it checks (up to date, never checked) or opens the panel.
export function ligneVersion(miseAJour, verification) {
  const vue = vueDeLaMaj(miseAJour, verification);
  switch (vue.etat) {
    case 'dispo':
    case 'installe': return { libelle: 'Update', accent: true, action: 'ouvrir' };
    case 'impossible': return { libelle: 'Not updated here', accent: false, action: 'ouvrir' };
    case 'echec': return { libelle: 'Check failed', accent: false, action: 'ouvrir' };
    case 'rejetee':
    case 'refusee':
    case 'retour': return { libelle: 'Update refused', accent: false, action: 'ouvrir' };
    case 'verification': return { libelle: 'Checking…', accent: false, action: 'verifier' };
    case 'ajour': return { libelle: 'Up to date', accent: false, action: 'verifier' };
    default: return { libelle: 'Check now', accent: false, action: 'verifier' };
  }
}

// The manifest's date as YYYY-MM-DD when it is a real date (an ISO time may follow it), else "":
// whatever else the server writes there is never shown.
export function dateDuManifeste(date) {
  const iso = /^(\d{4})-(\d{2})-(\d{2})(?:T[\d:.]+(?:Z|[+-]\d{2}:?\d{2})?)?$/.exec(typeof date === 'string' ? date.trim() : '');
  if (!iso) return '';
  const d = new Date(Date.UTC(Number(iso[1]), Number(iso[2]) - 1, Number(iso[3])));
  return d.getUTCFullYear() === Number(iso[1]) && d.getUTCMonth() === Number(iso[2]) - 1 && d.getUTCDate() === Number(iso[3])
    ? `${iso[1]}-${iso[2]}-${iso[3]}` : '';
}

// A release date for a sentence, written in the language ("March 4, 2026", "4 mars 2026");
// "" for anything that is not a date.
export function dateDeSortie(sortie, langue = 'fr') {
  const date = dateDuManifeste(sortie);
  if (!date) return '';
  const d = new Date(`${date}T00:00:00Z`);
  return new Intl.DateTimeFormat(langue === 'fr' ? 'fr-FR' : 'en-US', { day: 'numeric', month: 'long', year: 'numeric', timeZone: 'UTC' }).format(d);
}

// The translation-table sentence that says why a copy does not update itself.
export const TEXTES_SANS_MAJ = {
  systeme: 'This copy of Kavro is managed by your system: it is updated with your system\'s other software.',
  construction: 'This copy of Kavro is run from a build folder: it does not update itself.',
  autre: 'This copy of Kavro is not in a folder it can update: it does not update itself.',
};
export const texteSansMaj = (genre) => TEXTES_SANS_MAJ[genre] ?? TEXTES_SANS_MAJ.autre;

// ---- Language ----

// The language in use for a setting: the choice, or the system's.
export const langueEnUsage = (langue, systeme) => (langue === 'en' || langue === 'fr' ? langue : systeme);

// The page reloads when the language in use changes.
export const rechargerPourLaLangue = (enUsage, langue, systeme) => langueEnUsage(langue, systeme) !== enUsage;

// ---- Help ----

// The system part of a user agent ("X11; Linux x86_64"), else "Linux ?".
export function systemeDuNavigateur(ua) {
  const m = /\(([^)]*)\)/.exec(String(ua ?? ''));
  return m && /linux|x11|bsd/i.test(m[1]) ? m[1].trim() : 'Linux ?';
}

// The five lines of "Copy the diagnostic".
export function lignesDiagnostic(m, ua) {
  const serveur = hoteDuServeur(m.serveur);
  return [
    `Kavro ${m.version || '?'} (Linux)`,
    systemeDuNavigateur(ua),
    `language: ${m.langue} (system: ${m.langueSysteme})`,
    `timer: ${m.mode}, auto start: ${m.auto}, meetings: ${m.reunion}`,
    `server: ${serveur || 'none'}, offline: ${m.horsLigne}`,
  ].join('\n');
}

// ---- Blocked players ----

const MOIS_COURTS = {
  fr: ['janv.', 'févr.', 'mars', 'avr.', 'mai', 'juin', 'juil.', 'août', 'sept.', 'oct.', 'nov.', 'déc.'],
  en: ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'],
};

// "bloqué le 4 mars" (the instant in seconds, milliseconds or ISO text).
export function dateDeBlocage(quand, fr = true) {
  if (quand === null || quand === undefined || quand === '') return '';
  const ms = typeof quand === 'number' ? (quand > 1e11 ? quand : quand * 1000) : Date.parse(quand);
  if (!Number.isFinite(ms)) return '';
  const d = new Date(ms);
  return fr ? `bloqué le ${d.getDate()} ${MOIS_COURTS.fr[d.getMonth()]}` : `blocked on ${MOIS_COURTS.en[d.getMonth()]} ${d.getDate()}`;
}

// ---- Admin figures ----

const entier = (v) => (typeof v === 'number' && Number.isFinite(v) ? v : null);

// The figures of api/admin/stats that came, in their order: [[title, value]].
export function chiffresAdmin(v) {
  const s = objet(v) ?? {};
  const e = objet(s.emails) ?? {};
  const r = objet(s.nudges) ?? {};
  const x = objet(s.errors) ?? {};
  const lignes = [
    [tr('Active players today'), entier(s.activeToday)],
    [tr('Active over 7 days'), entier(s.active7d)],
    [tr('Active over 30 days'), entier(s.active30d)],
    [tr('In session'), entier(s.inSession)],
    [tr('Accounts created in 7 days'), entier(s.newAccounts7d)],
    [tr('Hours today'), entier(s.hoursToday)],
    [tr('Emails sent today'), entier(e.today)],
    [tr('Emails over 7 days'), entier(e.week)],
    [tr('Emails in all'), entier(e.total)],
    [tr('Automatic emails'), typeof e.auto === 'boolean' ? (e.auto ? 'on' : 'off') : null],
    [tr('Undelivered emails over 7 days'), entier(s.undelivered7d)],
    [tr('Referrals'), entier(s.referrals)],
    [tr('Ambassadors'), entier(s.ambassadors)],
    [tr('Deleted accounts'), entier(s.deletedAccounts)],
    [tr('Invitation pages viewed'), entier(s.invitePageViews)],
    [tr('Refused sign-ups'), entier(s.refusedSignups)],
    [tr('In-app nudges'), entier(r.app)],
    [tr('Email nudges'), entier(r.email)],
    [tr('Server errors today'), entier(x.today)],
    [tr('Server errors over 7 days'), entier(x.week)],
  ];
  return {
    lignes: lignes.filter((l) => l[1] !== null),
    parJour: (Array.isArray(s.activePerDay) ? s.activePerDay : []).filter(objet).slice(-14).map((d) => ({ date: String(d.date ?? ''), n: entier(d.n ?? d.count) ?? 0 })),
    versions: (Array.isArray(s.versions) ? s.versions : []).filter(objet).map((d) => ({ plateforme: String(d.platform ?? '?'), version: String(d.version ?? '?'), n: entier(d.count ?? d.n) ?? 0 })),
    retours: (Array.isArray(s.feedback) ? s.feedback : []).filter(objet).map((f) => ({ genre: f.kind === 'idea' ? 'idea' : 'bug', texte: String(f.text ?? ''), auteur: typeof f.author === 'string' && f.author ? f.author : null })),
  };
}

// ---- Privacy ----

// Who sees the user's sites: the clan, and the friends from before clans ({ qui, pluriel }).
export function quiVoit(amis = 0, fr = true) {
  const nom = fr ? 'Ton clan' : 'Your clan';
  if (!amis) return { qui: nom, pluriel: false };
  if (amis === 1) return { qui: fr ? `${nom} et ton ami d’avant les clans` : `${nom} and your friend from before clans`, pluriel: true };
  return { qui: fr ? `${nom} et tes ${amis} amis d’avant les clans` : `${nom} and your ${amis} friends from before clans`, pluriel: true };
}

// The line of the apps and sites in "What <clan> sees".
export function ligneDesSites({ clan, partageApps, amisAnciens }, fr = true) {
  if (clan && !clan.partage.apps) {
    return fr ? `${clan.nom} cache les apps et les sites de tout le monde. Tout le monde lit « Sites cachés ».` : `${clan.nom} hides everyone’s apps and sites. Everyone reads “Sites hidden”.`;
  }
  const { qui, pluriel } = quiVoit(amisAnciens, fr);
  if (partageApps) {
    return fr ? `${qui} ${pluriel ? 'voient' : 'voit'} chaque app et chaque site que tu utilises, avec le temps passé sur chacun.` : `${qui} ${pluriel ? 'see' : 'sees'} every app and site you use, with the time on each.`;
  }
  return fr ? `Caché par toi. ${qui} ${pluriel ? 'lisent' : 'lit'} « Sites cachés » à côté de ton prénom.` : `Hidden by you. ${qui} ${pluriel ? 'read' : 'reads'} “Sites hidden” next to your name.`;
}

// Who decides what the clan shares.
export function quiDecide(clan, fr = true) {
  const fin = fr ? ' Chacun voit toujours ses propres chiffres.' : ' Everyone always sees their own numbers.';
  if (clan?.chef) return (fr ? 'C’est toi qui choisis ce que le clan partage, dans Clan.' : 'You choose what the clan shares, in Clan.') + fin;
  const chef = clan?.membres.find((m) => m.chef && !m.moi);
  if (chef) return (fr ? `${chef.nom}, le chef, choisit ce que le clan partage.` : `${chef.nom}, the leader, chooses what the clan shares.`) + fin;
  return (fr ? 'Le chef choisit ce que le clan partage.' : 'The leader chooses what the clan shares.') + fin;
}

// The server page "<server address>/<page>" (privacy, terms, legal, legal#contact).
export const adressePageServeur = (serveur, nom) => `${String(serveur ?? '').trim().replace(/\/+$/, '')}/${nom}`;
