// The user's clan: board, chat, look, goal, records, and the clan writes.
import { page } from '../magasin.svelte.js';
import { appeler, essayer, poster } from './canal.js';
import { autorise, lireGarde, oublierLimites } from './lecture.js';
import { lignesDe } from './gardes.js';
import { derniereCopie, ecrireCopie, lireCopie } from './copies.js';
import { charge } from '../magasin.svelte.js';
import { cleDuJour, lundiDeLaSemaine } from '../../shared/jours.js';
import { minutesTexte, prenom } from '../../shared/formats.js';
import { lienDuClan } from '../partage/liens.js';
import { languePage, tr } from '../../shared/traduction.js';

const nombreOu = (v, d) => (typeof v === 'number' && Number.isFinite(v) ? v : d);
const ETATS = { working: 'live', meeting: 'meet', call: 'meet', break: 'pause', lost: 'lost' };

// A liveSince above 10^11 is in milliseconds, else in seconds.
export const enMs = (t) => (t > 1e11 ? t : t * 1000);

export const dureeMembre = (minutes) => minutesTexte(minutes);

// A state's phrase with its duration, or alone without minutes (null).
const PHRASES = {
  live: { seul: 'in game', depuis: 'in game · %@' },
  meet: { seul: 'in a meeting', depuis: 'in a meeting · %@' },
  pause: { seul: 'paused', depuis: 'paused · %@' },
  lost: { seul: 'lost time', depuis: 'lost time · %@' },
};

export function phraseEtat(etat, minutes) {
  const phrase = PHRASES[etat];
  if (!phrase) return tr('not in game');
  return typeof minutes === 'number' ? tr(phrase.depuis, dureeMembre(minutes)) : tr(phrase.seul);
}

const secondesDe = (l) => (l?.hoursHidden === true ? 0 : nombreOu(l?.periodRealSeconds, nombreOu(l?.seconds, 0)));

// The members of the clan from the day, week and season boards.
export function membresDuTableau(jour, semaine = [], saison = [], maintenantMs = Date.now()) {
  const parCode = (lignes) => new Map((lignes ?? []).filter((l) => l && typeof l === 'object').map((l) => [l.code, l]));
  const s = parCode(semaine);
  const z = parCode(saison);
  return (jour ?? []).filter((l) => l && typeof l === 'object').map((l) => {
    const etat = ETATS[l.liveState] ?? 'off';
    const depuis = typeof l.liveSince === 'number' ? enMs(l.liveSince) : null;
    const minutes = depuis !== null ? Math.max(0, Math.floor((maintenantMs - depuis) / 60000)) : 0;
    const moi = l.isMe === true;
    const lieu = typeof l.liveWhere === 'string' && l.liveWhere ? l.liveWhere
      : etat === 'lost' ? l.liveSite ?? null : etat === 'live' ? l.currentApp ?? null : null;
    const periode = (ligne) => ({
      secondes: secondesDe(ligne),
      declare: Math.round(nombreOu(ligne?.manualSeconds, 0) / 60),
      argent: ligne?.money ?? null,
      rouges: nombreOu(ligne?.alarms ?? ligne?.redScreens, 0),
      // Tokens of the period; null when the member does not share them.
      tokens: ligne?.tokensHidden === true ? null : nombreOu(ligne?.tokens, null),
    });
    return {
      code: l.code,
      nom: moi ? tr('You') : String(l.name ?? ''),
      moi,
      etat,
      minutes,
      phrase: phraseEtat(etat, minutes),
      lieu,
      lieuPerdu: !l.liveWhere && etat === 'lost',
      jour: periode(l),
      semaine: periode(s.get(l.code)),
      saison: periode(z.get(l.code)),
      serie: nombreOu(l.streakWeeks, 0),
      boss: l.seasonBoss ?? null,
      trophee: l.trophy && typeof l.trophy === 'object' ? { rarete: l.trophy.rarity, id: l.trophy.id } : null,
      sitesCaches: l.hiddenSites ?? null,
      appsCachees: l.hiddenApps ?? null,
      rendus: nombreOu(l.handReturns, 0),
      photo: l.photo ?? null,
      niveau: l.level ?? null,
      tag: l.tag ?? null,
      handle: l.handle ?? null,
      rangAvant: nombreOu(s.get(l.code)?.lastWeekRank, null),
    };
  });
}

// The user's own row follows the page's own counter state (no server delay).
export function etatDuStatut(statut) {
  if (!statut) return 'off';
  if (statut.enAppel || statut.enReunion) return 'meet';
  if (statut.enPause || statut.etat === 'pause') return 'pause';
  if (statut.sessionEnCours) return 'live';
  return 'off';
}

// Its minutes too: those of this PC's session, or of its pause; none in a call (the status
// gives no call start), where the board's liveSince may be another PC's or a stale one.
export function appliquerMonEtat(membres, statut) {
  const etat = etatDuStatut(statut);
  const secondes = etat === 'live' ? Number(statut?.secondesSession) || 0
    : etat === 'pause' && typeof statut?.pauseDepuis === 'number' ? statut.pauseDepuis : null;
  const minutes = secondes === null ? null : Math.max(0, Math.floor(secondes / 60));
  const phrase = phraseEtat(etat, minutes);
  if (membres.every((m) => !m.moi || (m.etat === etat && m.minutes === minutes && m.phrase === phrase))) return membres;
  return membres.map((m) => (m.moi ? { ...m, etat, minutes, phrase } : m));
}

export function messagesDuChat(lignes) {
  return (lignes ?? []).filter((m) => m && typeof m === 'object').map((m) => ({
    id: m.id,
    auteur: m.system ? 'Kavro' : String(m.name ?? ''),
    texte: String(m.text ?? ''),
    quand: typeof m.createdAt === 'number' ? enMs(m.createdAt) : null,
    moi: m.isMe === true && !m.system,
    systeme: m.system === true,
    code: m.code ?? null,
    tag: m.tag ?? null,
    handle: m.handle ?? null,
  }));
}

// Chat text: trimmed and cut at 500 code points (never inside a surrogate pair).
export function texteDuChat(texte) {
  return [...String(texte ?? '').trim()].slice(0, 500).join('');
}

// The state of a data set whose read failed: drawn from its copy (dated), still showing the
// figures it had (dated by the last copy written, when they came from the kept state), or none.
export function etatGarde(copie, aDesChiffres, avant = {}) {
  if (copie) return { lu: 'garde', quand: copie.quand };
  if (!aDesChiffres) return { lu: 'hors', quand: 0 };
  return { lu: 'garde', quand: avant.lu === 'garde' && avant.quand ? avant.quand : derniereCopie() };
}

let clanDesLimites = null;

export async function relireMonClan({ maintenant = new Date() } = {}) {
  const id = page.club?.id;
  if (!id) return false;
  if (clanDesLimites !== id) {
    oublierLimites(`clan.`);
    page.recordsClan = null;
    page.objectifClan = null;
    clanDesLimites = id;
  }
  const jour = cleDuJour(maintenant);
  const [d, w, s] = await Promise.all([
    lireGarde('clan-board', { id, from: jour, to: jour, sort: 'hours' }),
    lireGarde('clan-board', { id, from: lundiDeLaSemaine(maintenant), to: jour, sort: 'hours' }),
    lireGarde('clan-board', { id, to: jour, period: 'season', sort: 'hours' }),
  ]);
  let tableaux = null;
  if (d.ok) {
    tableaux = { d: d.v, w: w.ok ? w.v : null, s: s.ok ? s.v : null };
    ecrireCopie(`clan.${id}`, jour, tableaux);
    charge('clan');
    Object.assign(page, { clanLu: 'ok', clanQuand: 0 });
  } else {
    const copie = lireCopie(`clan.${id}`, jour);
    tableaux = copie?.raw ?? null;
    const g = etatGarde(copie, page.membres.length > 0, { lu: page.clanLu, quand: page.clanQuand });
    Object.assign(page, { clanLu: g.lu, clanQuand: g.quand });
  }
  if (tableaux) {
    const lignes = (v) => lignesDe(v, 'members', 'rows') ?? [];
    page.membres = appliquerMonEtat(membresDuTableau(lignes(tableaux.d), lignes(tableaux.w), lignes(tableaux.s), maintenant.getTime()), page.statut);
  }
  const chat = await lireGarde('clan-chat', { id, since: 0, lang: languePage });
  if (chat.ok) page.messages = messagesDuChat(lignesDe(chat.v, 'messages')).slice(-7);
  await Promise.all([lireLook(id), lireObjectif(id, jour), lireRecords(id, jour)]);
  return d.ok;
}

async function lireLook(id) {
  if (!autorise(`clan.look.${id}`, 300)) return;
  const r = await lireGarde('api/clan/look', { clan: id });
  if (r.ok) {
    page.look = r.v;
    ecrireCopie(`look.${id}`, '', r.v);
  } else if (!page.look) {
    page.look = lireCopie(`look.${id}`, '')?.raw ?? null;
  }
}

async function lireObjectif(id, jour) {
  if (!autorise(`clan.goal.${id}`, 300)) return;
  const r = await lireGarde('api/clan/goal', { clan: id, today: jour });
  if (r.ok) page.objectifClan = r.v;
}

async function lireRecords(id, jour) {
  if (!autorise(`clan.records.${id}`, 180)) return;
  const r = await lireGarde('api/clan/records', { id, today: jour });
  if (r.ok) page.recordsClan = r.v;
}

export async function ecrireAuClan(texte, toast) {
  const id = page.club?.id;
  const t = texteDuChat(texte);
  if (!id || !t) return false;
  const r = await poster('clan-chat', { id, text: t });
  if (!r.ok) {
    toast?.(tr('Message not sent. Try again.'));
    return false;
  }
  page.messages = [...page.messages, { id: r.v?.id ?? Date.now(), auteur: page.moi.nom, texte: t, quand: Date.now(), moi: true, systeme: false }].slice(-7);
  return true;
}

// The clan's name as the server has it now: the look read back, else the account's clan.
export const nomDuClanServeur = () => page.look?.name || page.club?.nom || '';

// Why a look was not saved: our own words for an expired sign-in or a refusal, else the
// server's text; "Try again" when no reply came.
export function texteLookRefuse(erreur) {
  const statut = erreur?.statut;
  if (!statut) return [tr('Not saved. Try again.')];
  if (statut === 401) return [tr('Not saved: your sign-in has expired. Sign in again in Settings, then try again.')];
  if (statut === 403) return [tr('Not saved: only the clan’s chief can change that.')];
  return [tr('Not saved: {e}'), { e: erreur?.erreur ?? '' }];
}

export async function enregistrerLook(look, toast) {
  const id = page.club?.id;
  if (!id) return false;
  // The name goes out only when it differs from the server's: never again at each later save.
  if (typeof look?.name === 'string' && look.name !== nomDuClanServeur()) {
    const r = await poster('clan-rename', { id, name: look.name });
    if (!r.ok) {
      toast?.(...texteLookRefuse(r.erreur));
      return false;
    }
    page.club = { ...page.club, nom: look.name };
    page.look = { ...(page.look ?? {}), name: look.name };
  }
  const r = await poster('api/clan/look', { clan: id, ...look });
  if (!r.ok) {
    toast?.(...texteLookRefuse(r.erreur));
    return false;
  }
  page.look = { ...(page.look ?? {}), ...look };
  return true;
}

const TEXTES_RELANCE = {
  nudge_wait: tr('You already nudged {nom}. A little more patience: one nudge every 2 h.'),
  nudge_limit: tr('10 nudges a day at most. Go on tomorrow.'),
  nudge_house: tr('No nudges in a house clan. Write to them in the chat.'),
};

export async function relancer(membre, nom, toast) {
  const r = await poster('api/clan/nudge', { clan: page.club?.id, member: membre });
  if (r.ok) {
    toast?.(tr('{nom} got your nudge on their PC.'), { nom });
    return true;
  }
  const code = r.erreur?.raison ?? r.erreur?.code;
  toast?.(TEXTES_RELANCE[code] ?? tr('Nudge not sent. Try again.'), { nom });
  return false;
}

export function codeDeClan(texte) {
  return String(texte ?? '').replace(/[\s-]/g, '').toUpperCase();
}

export async function rejoindreParCode(code, toast, recharger = async () => {}) {
  try {
    await appeler('rejoindre_clan', { code: String(code ?? '').trim().toUpperCase() });
    toast?.(tr('Request sent. Your session counts already.'));
    await recharger();
    return true;
  } catch (e) {
    const texte = typeof e === 'string' ? e : e?.erreur;
    toast?.(texte || tr('Unknown code.'));
    return false;
  }
}

export async function creerMonClan(nom, recharger = async () => {}) {
  try {
    await appeler('creer_clan', { nom });
    await recharger();
    return { ok: true };
  } catch (e) {
    return { ok: false, erreur: e };
  }
}

// The clan link (one builder for every clan link of the pages).
export { lienDuClan } from '../partage/liens.js';

export async function copierInvitation(toast, base = page.compte?.serveur) {
  const code = page.club?.code;
  if (!code) return false;
  const lien = lienDuClan(base, code, page.parrainage?.ref);
  try {
    await navigator.clipboard.writeText(lien);
  } catch {
    return false;
  }
  essayer('noter_geste', { nom: 'invite-copied' });
  toast?.(tr('Link copied: <b>{lien}</b>'), { lien });
  return true;
}

export async function lireDemandeClan({ forcer = false } = {}) {
  if (page.aUnClan) {
    page.demandeClan = null;
    return;
  }
  if (!autorise('demandes', 30, { forcer })) return;
  const r = await lireGarde('my-clan-requests');
  if (r.ok) page.demandeClan = (lignesDe(r.v, 'requests') ?? [])[0] ?? null;
}

export async function lireVitrine(entree = '') {
  if (!page.fonctions.showcase) return;
  const r = await lireGarde('api/clans/showcase', { entry: entree });
  if (r.ok) page.vitrine = r.v.clans;
}

export async function postuler(clan, toast, recharger = async () => {}) {
  const r = await poster('api/clans/showcase/apply', { clan });
  if (!r.ok) {
    toast?.(tr('Not sent. Try again.'));
    return null;
  }
  const etat = { etat: r.v?.myState ?? null, position: r.v?.position ?? null };
  if (etat.etat === 'member') await recharger();
  return etat;
}

export const premierPrenom = prenom;
