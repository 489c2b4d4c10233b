// The today model (VueDuJour) shared by the main page, the bar and the menu,
// and the logic those pages share around it: ranking, presence texts,
// session tiers and their moments, the action runner, away-period choices.
import { appeler, appelApi, enApplication, estErreur, lireApi, lirePreference, tr, trDe, trCle, francais, parametresApercu } from './api.js';
import { estCetteApplication } from './cette-application.js';
import { memesDonnees } from './egalite.js';
import { cleDuJour, decalageMinutes, dateDeCle, jourAvant } from './jours.js';
import { retiresRouges } from './kd.js';
import { dureeBas, heure, minutesTexte, milliers, NBSP } from './formats.js';
import { lecturesDemo } from './demo-journee.js';
import { traducteurDe } from './traduction.js';

export const paliersMinutes = [25, 50, 90];
export const SECONDES_PAR_POINT = 360;

const nombreOu = (v, defaut) => (typeof v === 'number' && Number.isFinite(v) ? v : defaut);

// The daily goal in hours (preference "objectifJour"): anything but a positive number counts as 8 h.
export function objectifHeures(valeur) {
  const n = typeof valeur === 'string' && valeur.trim() ? Number(valeur) : valeur;
  return typeof n === 'number' && Number.isFinite(n) && n > 0 ? n : 8;
}
const deux = (n) => String(n).padStart(2, '0');
const enMs = (t) => (t > 1e11 ? t : t * 1000);
const heureHM = (instant) => heure(new Date(enMs(instant)));

// ---------- tiers and moments ----------

export function paliersAtteints(secondes, raisonDeFin = null) {
  const n = paliersMinutes.filter((m) => m * 60 <= secondes).length;
  return raisonDeFin === 'idle' && n > 1 ? n - 1 : n;
}

export function textePalier(palier, fr = francais) {
  const minutes = paliersMinutes[palier - 1] ?? paliersMinutes[paliersMinutes.length - 1];
  return traducteurDe(fr).tr('%@ min without a red screen', minutes);
}

export function texteNiveau(r, fr = francais) {
  const t = traducteurDe(fr);
  let tete = t.tr('%@ verified', dureeBas(r.secondes, fr));
  if (r.palier > 0) tete += ' · ' + t.tr('%@ min tier', paliersMinutes[r.palier - 1]);
  let reste;
  if (r.resteSecondes === undefined || r.resteSecondes === null) reste = t.tr('Level %@', r.niveau);
  else if (r.resteSecondes > 0) reste = t.tr('Level %@ in %@', r.niveau + 1, dureeBas(Math.max(60, r.resteSecondes), fr));
  else reste = t.tr('Level %@ reached', r.niveau + 1);
  return { tete, reste };
}

// avant/apres: {enSession, enPause, secondes, enAppel}; niveau: {niveau, niveauPart, pointsAvantNiveau};
// derniere: {raison, secondes} of the session that just ended, when known.
export function momentDeSession(avant, apres, niveau, derniere, fr = francais) {
  if (!avant || !apres) return null;
  if (avant.enSession && apres.enSession) {
    const p = paliersAtteints(apres.secondes);
    if (p > paliersAtteints(avant.secondes)) return { genre: 'palier', texte: textePalier(p, fr), son: !apres.enAppel };
    return null;
  }
  if (!(avant.enSession && !apres.enSession && !apres.enPause && avant.secondes >= 60)) return null;
  const utilisable = derniere && typeof derniere.secondes === 'number' && Math.abs(derniere.secondes - avant.secondes) <= 5;
  const secondes = avant.secondes;
  const palier = utilisable ? paliersAtteints(derniere.secondes, derniere.raison) : paliersAtteints(secondes);
  if (!niveau || typeof niveau.niveau !== 'number') return null;
  const a = Math.min(1, Math.max(0, nombreOu(niveau.niveauPart, 0)));
  const manque = niveau.pointsAvantNiveau;
  let de = a;
  if (typeof manque === 'number' && a < 1) {
    const total = manque / Math.max(0.0001, 1 - a);
    de = Math.max(0, a - secondes / SECONDES_PAR_POINT / total);
  }
  const r = {
    de, a, niveau: niveau.niveau,
    resteSecondes: typeof manque === 'number' ? manque * SECONDES_PAR_POINT : undefined,
    secondes, palier,
  };
  return { genre: 'fin', r, ...texteNiveau(r, fr) };
}

export function statsSessions(sessions) {
  let profondes = 0;
  let plusLongue = 0;
  for (const s of sessions ?? []) {
    const sec = nombreOu(s?.seconds ?? s?.secondes, 0);
    if (paliersAtteints(sec, s?.endReason ?? null) >= 2) profondes++;
    plusLongue = Math.max(plusLongue, sec);
  }
  return { profondes, plusLongue };
}

export function phraseSessions({ profondes, plusLongue }) {
  if (!profondes) return tr('No 50 min session');
  return trCle('**%lld sessions of 50 min**, the longest **%@**', profondes, dureeBas(plusLongue));
}

// ---------- people in game ----------

export const enGamePilule = (n, tache) => (tache ? null : n > 0 ? milliers(n) : null);
export const bandeauEnGame = (n) => (n > 0 ? tr('%@ IN GAME WITH YOU', milliers(n)) : null);
export const phraseEnGame = (n) => trCle('%lld people from your clans or friends are in game right now.', n, milliers(n)) + ' ' + tr('A click opens the lobby.');
export const montrerEnGame = (n, cache) => bandeauEnGame(n) !== null && !cache;

// ---------- clan members ----------

const PRESENCES = { working: 'travail', meeting: 'travail', call: 'appel', break: 'pause', lost: 'perdu', off: 'off' };

// The user's own figure of today among the clan: the largest of the clan board's row (the
// account's, as the server counts it) and the page's counts (the today model's, this PC's).
// The QG's race, the tray menu and the Clan tab's "Aujourd'hui" rank the user by it, so that
// all three give one rank, whichever of the server's reads answered.
export const secondesDuJourDansLeClan = (...chiffres) => Math.max(0, ...chiffres.map((c) => nombreOu(c, 0)));

export function membreVue(ligne, maintenant = Date.now()) {
  const presence = PRESENCES[ligne.liveState] ?? 'arret';
  const cache = ligne.hoursHidden === true;
  const depuis = typeof ligne.liveSince === 'number' ? enMs(ligne.liveSince) : null;
  const secondes = cache ? 0 : nombreOu(ligne.periodRealSeconds, nombreOu(ligne.seconds, 0));
  return {
    id: ligne.code,
    nom: ligne.name ?? '',
    moi: ligne.isMe === true,
    secondes,
    // The board's own figure, kept under the live one that replaces `secondes` for the user.
    tableau: secondes,
    serie: nombreOu(ligne.streakDays, 0),
    serieAllumee: ligne.streakTodayDone === true,
    presence,
    app: presence === 'travail' ? ligne.currentApp ?? ligne.topApp : ligne.topApp,
    site: presence === 'perdu' ? ligne.liveSite : undefined,
    minutes: depuis !== null ? Math.max(0, Math.floor((maintenant - depuis) / 60000)) : undefined,
    vuA: presence === 'arret' && typeof ligne.lastSeen === 'number' ? heureHM(ligne.lastSeen) : undefined,
    depuisA: presence === 'off' && depuis !== null ? heureHM(ligne.liveSince) : undefined,
    rouges: nombreOu(ligne.alarms, 0),
    tokens: nombreOu(ligne.tokens?.claude, 0) + nombreOu(ligne.tokens?.codex, 0),
    points: cache ? undefined : nombreOu(ligne.periodPoints, ligne.points),
    brutes: cache ? undefined : ligne.seconds,
    repos: ligne.status === 'off' || ligne.status === 'away',
  };
}

const sansAccents = (t) => String(t ?? '').normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();

function comparerSuite(a, b) {
  const brutesA = nombreOu(a.brutes, a.secondes);
  const brutesB = nombreOu(b.brutes, b.secondes);
  if (brutesA !== brutesB) return brutesB - brutesA;
  const n = sansAccents(a.nom).localeCompare(sansAccents(b.nom));
  if (n !== 0) return n;
  return String(a.id ?? '').localeCompare(String(b.id ?? ''));
}

export function classer(membres) {
  const actifs = membres.filter((m) => m.secondes > 0).sort((a, b) => b.secondes - a.secondes || comparerSuite(a, b));
  const autres = membres.filter((m) => !(m.secondes > 0)).sort((a, b) => Number(a.repos) - Number(b.repos) || comparerSuite(a, b));
  const classes = actifs.map((m) => {
    const premier = actifs.findIndex((x) => x.secondes === m.secondes);
    const egal = actifs.some((x) => x !== m && x.secondes === m.secondes);
    return { m, rang: premier + 1, egal };
  });
  return classes.concat(autres.map((m) => ({ m, rang: 0, egal: false })));
}

export function ecartDevant(membres) {
  const classes = classer(membres).filter((e) => e.rang > 0);
  const i = classes.findIndex((e) => e.m.moi);
  if (i < 0) return null;
  const mien = classes[i].m.secondes;
  if (i > 0) {
    const devant = classes[i - 1].m;
    return { tete: false, nom: devant.nom, ecart: Math.max(60, devant.secondes - mien + 60), fraction: mien / Math.max(1, devant.secondes) };
  }
  if (classes.length > 1) {
    const second = classes[1].m;
    return { tete: true, nom: second.nom, ecart: Math.max(60, mien - second.secondes), fraction: 1 };
  }
  return null;
}

export function etatCourt(m) {
  const G = 'LeaderboardLayout';
  switch (m.presence) {
    case 'travail': return m.app ? trDe(G, 'in %@', m.app) : trDe(G, 'working');
    case 'appel': return trDe(G, 'on a call · %@', `${m.minutes ?? 0} min`);
    case 'pause': return trDe(G, 'paused · %@', `${m.minutes ?? 0} min`);
    case 'off': return m.depuisA ? trDe(G, 'Off since %@', m.depuisA) : trDe(G, 'Off');
    case 'perdu': return m.site ? trDe(G, '%@ on %@', minutesTexte(m.minutes ?? 0), m.site) : trDe(G, '%@ min of lost time', m.minutes ?? 0);
    default: return m.moi || !m.vuA ? trDe('TodayView', 'not in session') : trDe(G, 'last seen %@', m.vuA);
  }
}

// ---------- applying a counter status ----------

export function phaseDuStatut(s) {
  if (!s) return 'aucune';
  if (s.etat === 'off') return 'off';
  if (s.enAppel) return 'appel';
  if ((s.enPause && s.sessionEnCours) || s.etat === 'pause') return 'pause';
  if (s.sessionEnCours && s.statut === 'SCROLLING') return 'perdu';
  if (s.sessionEnCours) return 'session';
  return 'aucune';
}

// When the current lost place began: lives as long as the page.
const lieuPerdu = { lieu: null, depuis: 0 };
export function _oublierLieuPerdu() {
  lieuPerdu.lieu = null;
}

function intervallesDe(session) {
  if (Array.isArray(session?.intervals) && session.intervals.length) {
    return session.intervals.filter((i) => i.end > i.start).map((i) => ({ start: i.start, end: i.end }));
  }
  if (session && session.end > session.start) return [{ start: session.start, end: session.end }];
  return [];
}

export function fusionner(intervalles) {
  const tries = intervalles.slice().sort((a, b) => a.start - b.start);
  const sortie = [];
  for (const i of tries) {
    const dernier = sortie[sortie.length - 1];
    if (dernier && i.start <= dernier.end + 1) dernier.end = Math.max(dernier.end, i.end);
    else sortie.push({ ...i });
  }
  return sortie;
}

export function minutesSansPause(intervalles, maintenant) {
  if (!intervalles.length) return 0;
  const n = intervalles.length;
  if (maintenant - intervalles[n - 1].end >= 600) return 0;
  let debut = n - 1;
  while (debut > 0 && intervalles[debut].start - intervalles[debut - 1].end < 600) debut--;
  let total = 0;
  for (let i = debut; i < n; i++) total += intervalles[i].end - intervalles[i].start;
  return Math.floor(total / 60);
}

// The day's finished sessions (this PC's and the other devices'), merged once per day read:
// the status comes each second, and a long day holds hundreds of them.
const seancesFiniesLues = new WeakMap();
function seancesFinies(vif) {
  let lues = seancesFiniesLues.get(vif);
  if (!lues) {
    const toutes = [...vif.sessionsFinies, ...vif.distantes];
    lues = {
      intervalles: fusionner(toutes.flatMap(intervallesDe)),
      comptees: toutes.filter((x) => nombreOu(x.seconds, 0) >= 60).length,
    };
    seancesFiniesLues.set(vif, lues);
  }
  return lues;
}

// Merged intervals with the running one added: only the tail it reaches is merged again.
export function avecEnCours(fusionnes, enCours) {
  let debut = fusionnes.length;
  while (debut > 0 && fusionnes[debut - 1].end + 1 >= enCours.start) debut--;
  return fusionnes.slice(0, debut).concat(fusionner([...fusionnes.slice(debut), enCours]));
}

export function appliquerStatut(modele, s, maintenantMs = Date.now()) {
  if (!modele || !s) return modele;
  const maintenant = maintenantMs / 1000;
  const phase = phaseDuStatut(s);
  const lieu = s.lieuPerdu ?? s.site ?? null;
  if (phase === 'perdu') {
    if (lieuPerdu.lieu === null || lieuPerdu.lieu !== lieu) {
      lieuPerdu.lieu = lieu;
      lieuPerdu.depuis = maintenant;
    }
  } else {
    lieuPerdu.lieu = null;
  }
  const vif = modele.vif ?? { compteBase: modele.compte, observeBase: modele.observe, jourLocalBase: nombreOu(s.secondesJour, 0), sessionsFinies: [], distantes: [] };
  const finies = seancesFinies(vif);
  const intervalles = s.sessionEnCours
    ? avecEnCours(finies.intervalles, { start: maintenant - nombreOu(s.secondesSession, 0), end: maintenant })
    : finies.intervalles;
  const etat = s.etat ?? (phase === 'pause' ? 'pause' : s.enReunion || s.statut === 'MEETING' || phase === 'appel' ? 'meeting' : 'working');
  const depuis = phase === 'pause' ? nombreOu(s.pauseDepuis, 0)
    : phase === 'perdu' ? Math.max(0, Math.floor(maintenant - lieuPerdu.depuis))
    : phase === 'appel' ? nombreOu(s.secondesSession, 0) : 0;
  const session = {
    phase,
    etat,
    sessionEnCours: s.sessionEnCours === true,
    secondes: nombreOu(s.secondesSession, 0),
    minutesSansPause: minutesSansPause(intervalles, maintenant),
    depuis,
    app: s.app ?? null,
    site: phase === 'perdu' ? lieu : null,
    tache: s.tache ?? '',
    enReunion: phase === 'session' ? s.enReunion === true : false,
    appelReste: typeof s.appelRestant === 'number' ? Math.ceil(s.appelRestant / 60) : null,
    appelJourReste: typeof s.appelRestant === 'number' ? s.appelRestant : null,
    offJusqua: s.offJusqua ?? null,
    offJusquaDemain: s.offJusquaDemain === true,
    note: s.note ?? null,
    noteClan: s.noteClan ?? null,
    sauvegarde: s.sauvegarde && typeof s.sauvegarde === 'object' ? { enEchec: s.sauvegarde.enEchec === true } : null,
    arreteA: modele.session?.arreteA ?? null,
  };
  const grandi = Math.max(0, nombreOu(s.secondesJour, 0) - vif.jourLocalBase);
  const compte = vif.compteBase + grandi;
  const sessions = finies.comptees + (s.sessionEnCours && nombreOu(s.secondesSession, 0) >= 60 ? 1 : 0);
  let clan = modele.clan;
  if (clan) {
    const presence = { session: 'travail', appel: 'appel', pause: 'pause', perdu: 'perdu', off: 'off' }[phase] ?? 'arret';
    const membres = clan.membres.map((m) => (m.moi ? {
      ...m, secondes: secondesDuJourDansLeClan(m.tableau, compte), presence,
      depuisA: phase === 'off' && typeof s.offDepuis === 'number' ? heureHM(s.offDepuis) : m.depuisA,
      app: s.app ?? m.app, site: phase === 'perdu' ? lieu : undefined,
    } : m));
    clan = { ...clan, membres, auTravail: membres.filter((m) => m.presence === 'travail' || m.presence === 'appel').length };
  }
  const applique = {
    ...modele,
    maintenant: maintenantMs,
    soir: !s.sessionEnCours && new Date(maintenantMs).getHours() >= 20,
    compte,
    observe: vif.observeBase + grandi,
    session,
    sessions,
    clan,
    vif,
  };
  // A status that changes nothing shown (idle seconds climbing) keeps the model as it was.
  return memesDonnees({ ...applique, maintenant: modele.maintenant }, modele) ? modele : applique;
}

// ---------- loading ----------

export async function lireEtatCompte() {
  if (!enApplication) return undefined;
  try {
    return await appeler('etat_compte', {});
  } catch {
    return undefined;
  }
}

const ORDRE_TROPHEES = ['first-hour', 'double-digits', 'forty', 'hundred-club', 'thousand-hours', 'seven', 'thirty', 'winter-arc',
  'year-one', 'clean-week', 'ghost', 'four-blocks', 'by-the-book', 'sabbath', 'founder', 'lock-in'];

function nomTrophee(t) {
  const cle = `trophy.${t.id}.name`;
  const traduit = trCle(cle);
  return traduit !== cle ? traduit : t.name ?? t.id;
}

// Today's figure of the account (the server's count of today, the other PCs included) when it
// is a minute or more above the figure a screen shows from this PC: that screen then says whose
// figure it shows, and gives the account's beside it. Else null. The server counts today in the
// game reply and in the week's days (`joursSemaine`, which Progression › Week and the lobby
// show): the larger of the two is the account's.
export function chiffreDuCompte(modele, ici, joursSemaine = [], aujourdhui = '') {
  const duJour = Array.isArray(joursSemaine) ? joursSemaine.find((d) => d?.date === aujourdhui) : null;
  const compte = Math.max(nombreOu(modele?.observe, 0), nombreOu(duJour?.seconds, 0));
  return compteDevantCePC(compte, ici) ? compte : null;
}

// Whether the account's figure of today is a minute or more above this PC's.
const compteDevantCePC = (compte, ici) => nombreOu(compte, 0) - nombreOu(ici, 0) >= 60;

// This PC's count of today as the QG dial shows it (whole minutes), from today's model.
export const secondesDeCePC = (modele) => Math.floor(nombreOu(modele?.compte, 0) / 60) * 60;

// "On this PC · your account: 4 h 02 today, all your PCs" under a figure of this PC's.
export const ligneDuCompte = (secondes) => tr('On this PC · your account: %@ today, all your PCs', dureeBas(secondes));

// The other side: where a screen shows the account's figure of today (the week's day, the
// lobby), this PC's own figure when the account counts a minute more, to say beside it; else null.
export function chiffreDeCePC(compte, ici) {
  return compteDevantCePC(compte, ici) ? Math.max(0, nombreOu(ici, 0)) : null;
}

// "All your PCs · on this PC: 0 min today" under a figure of the account's.
export const ligneDeCePC = (secondes) => tr('All your PCs · on this PC: %@ today', dureeBas(secondes));

export function tropheesDuJour(liste, aujourdhui) {
  const trophees = Array.isArray(liste) ? liste : [];
  const gagnes = trophees.filter((t) => t.earned && t.earnedOn === aujourdhui);
  const rang = (t) => { const i = ORDRE_TROPHEES.indexOf(t.id); return i < 0 ? ORDRE_TROPHEES.length : i; };
  const candidats = trophees
    .filter((t) => t.id !== 'monk-day')
    .map((t, i) => ({ t, i }))
    .sort((a, b) => rang(a.t) - rang(b.t) || a.i - b.i)
    .map((x) => x.t)
    .filter((t) => !t.earned && !t.secret && t.progress?.now > 0 && t.progress?.goal > 0);
  let prochain = null;
  for (const t of candidats) if (!prochain || t.progress.now / t.progress.goal > prochain.progress.now / prochain.progress.goal) prochain = t;
  return {
    tropheeDuJour: gagnes.length ? nomTrophee(gagnes[gagnes.length - 1]) : undefined,
    prochainTrophee: prochain ? nomTrophee(prochain) : undefined,
  };
}

function additionnerNoms(...cartes) {
  const total = new Map();
  for (const c of cartes) for (const [nom, sec] of Object.entries(c ?? {})) if (!estCetteApplication(nom)) total.set(nom, (total.get(nom) ?? 0) + nombreOu(sec, 0));
  return [...total].filter(([, s]) => s > 0).map(([nom, secondes]) => ({ nom, secondes })).sort((a, b) => b.secondes - a.secondes);
}

// `etat_compte` names the clan by its text and gives its id apart.
const nomDuClan = (clan) => (typeof clan === 'string' ? clan : clan?.nom ?? clan?.name ?? '');
const clanDuCompte = (compteEtat) => {
  if (compteEtat?.connecte === false) return null;
  const id = compteEtat?.clan?.id ?? compteEtat?.clanId;
  return (typeof id === 'string' && id) || Number.isFinite(id) ? id : null;
};

export function construireJournee({ compteEtat, journee, statut, objectifH, clanBoard, jeu, joueur, jour, trophees, tokensPc }, maintenantMs = Date.now()) {
  const aujourdhui = cleDuJour(new Date(maintenantMs));
  const local = nombreOu(journee?.seconds, 0);
  const tous = local + nombreOu(jour?.seconds, 0);
  const duJour = Array.isArray(jeu?.days) ? jeu.days.find((d) => d.date === aujourdhui) : jeu?.today?.date === aujourdhui ? jeu.today : null;
  const serveur = nombreOu(duJour?.seconds, 0);
  const reel = duJour?.realSeconds;
  const compte = typeof reel === 'number' ? reel + Math.max(0, tous - serveur) : tous;
  const observe = Math.max(serveur, tous);
  const tokJour = Array.isArray(tokensPc) ? tokensPc.find((t) => t?.[0] === aujourdhui || t?.date === aujourdhui) : null;
  const tokensLocaux = Array.isArray(tokJour) ? nombreOu(tokJour[1]?.[0] ?? tokJour[1], 0) + nombreOu(tokJour[1]?.[1] ?? tokJour[2], 0) : 0;
  const tokens = tokensLocaux + nombreOu(jour?.tokens?.claude, 0) + nombreOu(jour?.tokens?.codex, 0);
  const finies = (journee?.sessions ?? []).filter((x) => nombreOu(x.seconds, 0) > 0);
  const distantes = jour?.sessions ?? [];
  const fins = [...finies, ...distantes].map((x) => {
    const i = intervallesDe(x);
    return i.length ? i[i.length - 1].end : x.end;
  }).filter((e) => typeof e === 'number');
  const arreteA = fins.length ? heureHM(Math.max(...fins)) : null;
  let niveauPart;
  if ([jeu?.points, jeu?.levelStartsAt, jeu?.nextLevelAt].every((v) => typeof v === 'number') && jeu.nextLevelAt > jeu.levelStartsAt) {
    niveauPart = Math.min(1, Math.max(0, (jeu.points - jeu.levelStartsAt) / (jeu.nextLevelAt - jeu.levelStartsAt)));
  } else if (typeof jeu?.levelProgress === 'number') {
    niveauPart = Math.min(1, Math.max(0, jeu.levelProgress));
  }
  // The board is a list of rows (older replies wrapped it in "members").
  const lignes = Array.isArray(clanBoard) ? clanBoard : clanBoard?.members ?? clanBoard?.rows;
  const membres = Array.isArray(lignes) ? lignes.filter((l) => l && typeof l === 'object').map((l) => membreVue(l, maintenantMs))
    .map((m) => (m.moi ? { ...m, secondes: secondesDuJourDansLeClan(m.tableau, compte) } : m)) : null;
  const rougesServeur = duJour?.alarms;
  const ouvert = retiresRouges(journee?.redScreens, true);
  const modele = {
    maintenant: maintenantMs,
    soir: false,
    compte,
    observe,
    objectif: Math.round(objectifHeures(objectifH) * 3600),
    perdu: nombreOu(journee?.wasted, 0) + nombreOu(jour?.wasted, 0),
    pauses10: nombreOu(joueur?.days?.find?.((d) => d.date === aujourdhui)?.pauses, 0),
    moitie: nombreOu(duJour?.tiredSeconds, nombreOu(joueur?.days?.find?.((d) => d.date === aujourdhui)?.tiredSeconds, 0)),
    rouges: nombreOu(rougesServeur, nombreOu(journee?.idleEvents, 0)),
    tokens: tokens > 0 ? tokens : undefined,
    session: { phase: 'aucune', etat: 'working', sessionEnCours: false, secondes: 0, minutesSansPause: 0, depuis: 0, tache: '', arreteA },
    serie: nombreOu(jeu?.streak?.days ?? jeu?.streakDays, 0),
    serieInconnue: (jeu?.streak?.days ?? jeu?.streakDays) === undefined,
    niveau: jeu?.level,
    pointsAvantNiveau: typeof jeu?.nextLevelAt === 'number' && typeof jeu?.points === 'number' ? jeu.nextLevelAt - jeu.points : undefined,
    niveauPart,
    ...tropheesDuJour(trophees?.trophies ?? trophees, aujourdhui),
    apps: additionnerNoms(journee?.apps, jour?.apps),
    sites: additionnerNoms(journee?.sites, jour?.sites),
    clan: membres && compteEtat?.clan ? { nom: nomDuClan(compteEtat.clan), auTravail: 0, membres } : undefined,
    clanId: clanDuCompte(compteEtat),
    enGame: typeof joueur?.inGame?.n === 'number' && joueur.inGame.n > 0 ? Math.floor(joueur.inGame.n) : undefined,
    kdPerdu: nombreOu(journee?.wasted, 0) + retiresRouges(journee?.redScreens),
    kdOuvert: ouvert,
    sessions: 0,
    essai: [],
    bonus: 0,
    vif: { compteBase: compte, observeBase: observe, jourLocalBase: nombreOu(statut?.secondesJour, local), sessionsFinies: finies, distantes, arreteA },
  };
  if (modele.clan) modele.clan.auTravail = modele.clan.membres.filter((m) => m.presence === 'travail' || m.presence === 'appel').length;
  return statut ? appliquerStatut(modele, statut, maintenantMs) : modele;
}

const silencieux = (p) => p.catch(() => undefined);

// `compte`: the reply of etat_compte when the caller has just read it (else it is read here).
export async function chargerJournee(maintenantMs = Date.now(), compte = undefined) {
  if (!enApplication) return { ...construireJournee(lecturesDemo(parametresApercu, maintenantMs), maintenantMs), essai: ['tout'] };
  const aujourdhui = cleDuJour(new Date(maintenantMs));
  const [compteEtat, journee, statut, objectifH] = await Promise.all([
    compte !== undefined ? compte : lireEtatCompte(),
    silencieux(appeler('journee_du_jour', {})),
    silencieux(appeler('etat_compteur', {})),
    lirePreference('objectifJour', 8),
  ]);
  const connecte = compteEtat?.connecte === true;
  const clanId = clanDuCompte(compteEtat);
  const appareil = compteEtat?.appareil ?? compteEtat?.deviceId;
  const siConnecte = (f) => (connecte ? f() : Promise.resolve(undefined));
  const [clanBoard, jeu, joueur, jour, trophees, tokensPc] = await Promise.all([
    siConnecte(() => (clanId ? lireApi('clan-board', { id: clanId, from: aujourdhui, to: aujourdhui, sort: 'hours' }) : undefined)),
    siConnecte(() => lireApi('api/game/me', { today: aujourdhui })),
    siConnecte(() => lireApi('api/player/me', { days: 7, today: aujourdhui, tz: decalageMinutes() })),
    siConnecte(() => (appareil ? lireApi('day', { date: aujourdhui, exclude: appareil }) : undefined)),
    siConnecte(() => lireApi('api/game/trophies', { today: aujourdhui, all: 1, code: compteEtat?.code, ...(clanId ? { clan: clanId } : {}) })),
    silencieux(appeler('tokens_du_pc', {})),
  ]);
  return construireJournee({ compteEtat, journee, statut, objectifH, clanBoard, jeu, joueur, jour, trophees, tokensPc }, maintenantMs);
}

// ---------- the action runner ----------

const ACTIONS = {
  demarrer: () => ['demarrer_session', {}],
  pause: () => ['pause_session', { enPause: true }],
  reprendre: () => ['pause_session', { enPause: false }],
  arreter: () => ['arreter_session', {}],
  etat_working: () => ['choisir_etat', { etat: 'working', demain: null }],
  etat_meeting: () => ['choisir_etat', { etat: 'meeting', demain: null }],
  etat_pause: () => ['choisir_etat', { etat: 'pause', demain: null }],
  etat_off: () => ['choisir_etat', { etat: 'off', demain: false }],
  off_demain: () => ['choisir_etat', { etat: 'off', demain: true }],
  fin_off: () => ['finir_off', {}],
  appel: () => ['demarrer_appel', {}],
  fin_appel: () => ['finir_appel', {}],
  ouvrir_kavro: () => ['ouvrir_kavro', {}],
  ouvrir_reglages: () => ['ouvrir_page', { page: 'settings' }],
  inviter: () => ['ouvrir_page', { page: 'today:invite' }],
  quitter: () => ['quitter', {}],
  installer_maj: () => ['installer_maj', {}],
  musique: () => ['musique_commande', { commande: 'basculer', valeur: null }],
  musique_bouton: () => ['musique_commande', { commande: 'bouton', valeur: null }],
  musique_avant: () => ['musique_commande', { commande: 'avant', valeur: null }],
  musique_apres: () => ['musique_commande', { commande: 'apres', valeur: null }],
  musique_volume: (v) => ['musique_commande', { commande: 'volume', valeur: v ?? null }],
  musique_style: (v) => ['musique_commande', { commande: 'style', valeur: v ?? null }],
};

const STATUTS_SERVEUR = {
  statut_off: () => ({ kind: 'off' }),
  statut_retour: () => ({ kind: 'none' }),
  statut_absent: (v) => ({ kind: 'away', until: v === undefined || v === null ? '' : String(v) }),
};

export function texteDEchec(e) {
  if (typeof e === 'string') return e === 'Today\'s calls are used up' ? tr('You’ve used today’s 2 h of calls.') : e;
  if (estErreur(e)) return e.erreur;
  try {
    return typeof e === 'object' ? JSON.stringify(e) : String(e);
  } catch {
    return String(e);
  }
}

// `appelerCommande` lets a page send the commands through its own road (the main page's canal).
export async function lancerAction(action, valeur, maintenant = new Date(), appelerCommande = appeler) {
  try {
    if (action in STATUTS_SERVEUR) {
      await appelApi('POST', 'status', { ...STATUTS_SERVEUR[action](valeur), today: cleDuJour(maintenant) });
      return undefined;
    }
    const faire = ACTIONS[action];
    if (!faire) return undefined;
    const [commande, args] = faire(valeur);
    await appelerCommande(commande, args);
    return undefined;
  } catch (e) {
    return texteDEchec(e);
  }
}

export function changerTache(tache) {
  appeler('changer_tache', { tache: String(tache ?? '') }).catch(() => {});
}

// ---------- away periods ----------

export function choixAbsence(date = new Date()) {
  const d = new Date(date);
  const jusquaDimanche = (7 - d.getDay()) % 7;
  const choix = [{ cle: 'Until tomorrow', jusqua: jourAvant(-1, d) }];
  if (jusquaDimanche >= 2) choix.push({ cle: 'Until Monday', jusqua: jourAvant(-jusquaDimanche, d) });
  choix.push({ cle: 'For a week', jusqua: jourAvant(-6, d) });
  choix.push({ cle: 'For two weeks', jusqua: jourAvant(-13, d) });
  return choix;
}

export { dateDeCle, deux };
