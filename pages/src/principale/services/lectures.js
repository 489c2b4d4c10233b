// The other server reads of the page: one function per resource, each into its store key.
import { page, charge, DECLARE_MAX_SECONDES } from '../magasin.svelte.js';
import { poster } from './canal.js';
import { autorise, lireGarde } from './lecture.js';
import { lignesDe } from './gardes.js';
import { ecrireCopie, lireCopie } from './copies.js';
import { cleDuJour, decalageMinutes, jourAvant, lundiDeLaSemaine } from '../../shared/jours.js';
import { modeleSemaine } from '../logique/progression/semaine.js';
import { salleDepuisReponse } from '../logique/salle/salle.js';
import { trCle, tr } from '../../shared/traduction.js';

const nombreOu = (v, d) => (typeof v === 'number' && Number.isFinite(v) ? v : d);

// The 30-day, season and mirror records of a user without a clan.
export async function lireSeul({ maintenant = new Date() } = {}) {
  if (!autorise('seul', 60)) return;
  const today = cleDuJour(maintenant);
  const tz = decalageMinutes(maintenant);
  const [d, s, m] = await Promise.all([
    lireGarde('api/player/me', { days: 30, today, tz }),
    lireGarde('api/player/me', { period: 'season', today, tz }),
    lireGarde('api/player/me/mirror', { today, tz }),
  ]);
  if (d.ok) {
    page.seul = { d: d.v, s: s.ok ? s.v : null, m: m.ok ? m.v : null };
    ecrireCopie('seul', '', page.seul);
    page.seulLu = 'ok';
  } else if (!page.seul) {
    page.seul = lireCopie('seul', '')?.raw ?? null;
    page.seulLu = page.seul ? 'garde' : 'hors';
  } else if (page.seulLu !== 'ok') {
    page.seulLu = 'garde';
  }
}

// The lobby: its figures of today are kept, so that offline it is still drawn, dated.
export async function relireSalle({ maintenant = Date.now() } = {}) {
  const r = await lireGarde('api/room');
  const jour = cleDuJour(new Date(maintenant));
  if (r.ok) {
    page.salle = salleDepuisReponse(r.v, page.salle, maintenant);
    // A reply without a sprint turns the sprint off until the next config read.
    if (page.salle.sansSprint) page.fonctions.sprint = false;
    charge('salle');
    ecrireCopie('salle', jour, r.v, maintenant);
    Object.assign(page, { salleLueA: maintenant, salleQuand: 0 });
  } else if (page.salle) {
    // The figures on screen stay, dated by their read.
    page.salleQuand = page.salleLueA;
  } else {
    const c = lireCopie('salle', jour);
    if (c) {
      page.salle = salleDepuisReponse(c.raw, null, c.quand);
      Object.assign(page, { salleLueA: c.quand, salleQuand: c.quand });
    }
  }
  page.salleLue = r.ok || page.salle ? 'ok' : 'hors';
  return r.ok;
}

export async function lireEnGameDuJour() {
  const r = await lireGarde('api/room/today', null, true);
  if (r.ok) page.enGameDuJour = { metiers: r.v.metiers ?? {}, familles: r.v.families ?? {}, min: nombreOu(r.v.lobbyMin, 10) };
  return page.enGameDuJour;
}

export async function lireMembre(code, { maintenant = new Date() } = {}) {
  const r = await lireGarde(`api/player/${encodeURIComponent(code)}`, { days: 1, today: cleDuJour(maintenant), tz: decalageMinutes(maintenant), clan: page.club?.id });
  if (r.ok) page.membre = { code, ...r.v };
  return r.ok ? page.membre : null;
}

// The Monday of the week `decalage` weeks from this one.
export const lundiDuDecalage = (decalage, maintenant = new Date()) => jourAvant(-7 * Math.min(0, decalage), new Date(`${lundiDeLaSemaine(maintenant)}T12:00:00`));

// The week: offset 0 keeps a copy for its Monday; an earlier week (which no longer changes)
// keeps one under its own Monday, so the week screen's arrows still draw it offline.
export async function lireSemaine(decalage = 0, { maintenant = new Date() } = {}) {
  const r = await lireGarde('api/week', { offset: Math.min(0, decalage) });
  const lundi = lundiDeLaSemaine(maintenant);
  const copieAvant = `semaine.${lundiDuDecalage(decalage, maintenant)}`;
  let raw = null;
  let gardeQuand = 0;
  if (r.ok) {
    raw = r.v;
    if (decalage === 0) {
      ecrireCopie('semaine', lundi, r.v);
      page.semaine.lu = 'ok';
      page.semaine.gardeQuand = 0;
      charge('semaine');
    } else {
      ecrireCopie(copieAvant, '', r.v);
    }
  } else if (decalage !== 0) {
    const c = lireCopie(copieAvant, '');
    if (c) [raw, gardeQuand] = [c.raw, c.quand];
  } else {
    const c = lireCopie('semaine', lundi);
    if (c) {
      raw = c.raw;
      page.semaine.lu = 'garde';
      page.semaine.gardeQuand = c.quand;
    } else if (page.semaine.lu !== 'ok') {
      page.semaine.lu = 'hors';
    }
  }
  if (!raw) return false;
  if (decalage !== 0) {
    // An earlier week, read by the week screen's arrows, never replaces the current one.
    page.semaine.passee = { decalage, raw, gardeQuand, ...(r.ok ? await lireProfondeurDeSemaine(decalage, maintenant) : {}) };
    return true;
  }
  page.semaine.raw = raw;
  // The current week also gives the store its marks and streak.
  const modele = modeleSemaine(raw, { aujourdhui: cleDuJour(maintenant), joursTravail: page.profil?.joursTravail ?? [1, 2, 3, 4, 5] });
  page.semaine.marques = modele.marques;
  page.semaine.serie = modele.serie;
  const m = raw.money;
  const secondes = nombreOu(raw.seconds ?? raw.totalSeconds, 0);
  page.semaine.argent = m && typeof m === 'object' ? {
    eur: nombreOu(m.eur, 0), unites: nombreOu(m.units, 0), mot: m.word ?? '',
    eurHeure: nombreOu(m.hourEur, secondes >= 1800 ? Math.round(nombreOu(m.eur, 0) * 3600 / secondes) : 0),
  } : null;
  page.semaine.declare = nombreOu(raw.manualSeconds, 0);
  page.semaine.rangSalle = raw.roomRank && typeof raw.roomRank === 'object' ? raw.roomRank : null;
  if (r.ok) Object.assign(page.semaine, await lireProfondeurDeSemaine(0, maintenant));
  return true;
}

// The week's depth: the clan's week card, and the server's record of each day up to today.
async function lireProfondeurDeSemaine(decalage, maintenant) {
  const aujourdhui = cleDuJour(maintenant);
  const lundi = jourAvant(-7 * decalage, new Date(`${lundiDeLaSemaine(maintenant)}T12:00:00`));
  const jours = Array.from({ length: 7 }, (_, i) => jourAvant(-i, new Date(`${lundi}T12:00:00`))).filter((j) => j <= aujourdhui);
  const [carte, ...parJour] = await Promise.all([
    page.club?.id ? lireGarde('api/clan/week-card', { id: page.club.id, week: lundi, today: aujourdhui }) : Promise.resolve({ ok: false }),
    ...jours.map((date) => lireGarde('day', { date })),
  ]);
  return {
    ...(carte.ok ? { carte: carte.v } : {}),
    joursServeur: Object.fromEntries(jours.map((j, i) => [j, parJour[i].ok ? parJour[i].v : null]).filter(([, v]) => v)),
  };
}

export async function lireSaison() {
  const r = await lireGarde('api/season/me');
  if (r.ok) {
    page.saison = r.v;
    ecrireCopie('saison', '', r.v);
    charge('saison');
  } else if (!page.saison) {
    page.saison = lireCopie('saison', '')?.raw ?? null;
  }
}

export async function relireTrophees() {
  // Unknown flags (offline before any config read): the copy, or the state of having none.
  if (page.fonctions.trophies2 === false) return;
  const r = await lireGarde('api/trophies');
  if (r.ok) {
    page.trophees = { lu: 'ok', tropheesGarde: 0, liste: lignesDe(r.v, 'trophies'), raw: r.v };
    ecrireCopie('trophees', '', r.v);
    charge('trophees');
    return;
  }
  const c = lireCopie('trophees', '');
  if (c) page.trophees = { lu: 'garde', tropheesGarde: c.quand, liste: lignesDe(c.raw, 'trophies') ?? [], raw: c.raw };
  else if (page.trophees.lu !== 'ok') page.trophees.lu = 'hors';
}

export async function lirePhoto() {
  if (!page.fonctions.trophyRoom) return;
  const r = await lireGarde('api/me/photo');
  if (r.ok && typeof r.v.photo === 'string') page.moi = { ...page.moi, photo: r.v.photo };
}

export async function lireVerdict({ maintenant = new Date() } = {}) {
  if (!page.fonctions.verdict) return null;
  const r = await lireGarde('api/verdict', { date: cleDuJour(maintenant) });
  if (r.ok) {
    page.verdict = r.v;
    charge('verdict');
  }
  return r.ok ? r.v : null;
}

// Cash and declared time of the day; a 404 turns the flag off until the next config read.
export async function lireArgentJour({ maintenant = new Date() } = {}) {
  const jour = cleDuJour(maintenant);
  const lectures = [];
  if (page.fonctions.money) {
    lectures.push(lireGarde('api/money', { from: jour, to: jour }).then((r) => {
      if (r.ok) {
        const d = r.v.day && typeof r.v.day === 'object' ? r.v.day : r.v;
        page.argentJour = { eur: nombreOu(d.eur, 0), unites: nombreOu(d.units, 0), mot: d.word ?? '' };
        page.argentLu = 'ok';
      } else if (r.erreur?.statut === 404) {
        page.fonctions.money = false;
      } else if (page.argentLu !== 'ok') {
        // Today's figures kept from an earlier start of the day stay, marked as kept.
        page.argentLu = page.argentJour ? 'garde' : 'hors';
      }
    }));
  }
  if (page.fonctions.manualTime) {
    lectures.push(lireGarde('api/manual-time', { from: jour, to: jour }).then((r) => {
      if (r.ok) {
        const s = nombreOu(r.v.seconds, 0);
        page.declare = {
          secondes: s,
          reste: nombreOu(r.v.leftSeconds, nombreOu(r.v.todayLeftSeconds, DECLARE_MAX_SECONDES - s)),
          entrees: (Array.isArray(r.v.entries) ? r.v.entries : []).filter((e) => e && typeof e === 'object')
            .map((e) => ({ id: e.id, genre: ['visit', 'call', 'meeting', 'other'].includes(e.kind) ? e.kind : 'other', secondes: nombreOu(e.seconds, 0), date: e.date })),
          ajoute: nombreOu(r.v.added, 0),
          plafonne: r.v.capped === true,
          rendu: nombreOu(r.v.returned, nombreOu(r.v.returnedToday, 0)),
          renduMax: nombreOu(r.v.returnedMax, 0),
        };
      } else if (r.erreur?.statut === 404) {
        page.fonctions.manualTime = false;
      }
    }));
  }
  await Promise.all(lectures);
}

// The nudges received: one toast, then they are marked seen.
export function phraseRelances(v, nomsDuClan = (n) => n) {
  const g = v.group && typeof v.group === 'object' ? v.group : {};
  let noms;
  let autres;
  if (Array.isArray(g.from)) {
    noms = g.from.map((x) => (typeof x === 'string' ? x : x?.name)).filter(Boolean).slice(0, 3);
    autres = nombreOu(g.more, 0);
  } else {
    const tous = [...new Set((v.nudges ?? []).map((n) => n?.from?.name).filter(Boolean))];
    noms = tous.slice(0, 3);
    autres = Math.max(0, tous.length - 3);
  }
  noms = noms.map(nomsDuClan);
  let qui;
  if (!noms.length) qui = tr('Your clan nudges you');
  else if (autres > 0) qui = trCle('%@ and %lld others nudge you', noms.length - 1 + autres, noms[0]);
  else if (noms.length === 1) qui = tr('%@ nudges you', noms[0]);
  else if (noms.length === 2) qui = tr('%@ and %@ nudge you', noms[0], noms[1]);
  else qui = tr('%@, %@ and %@ nudge you', noms[0], noms[1], noms[2]);
  const ligne = typeof g.today === 'number' && typeof g.perDay === 'number'
    ? trCle('Your clan is waiting for you · %lld nudges of %lld today', Math.min(g.today, g.perDay), g.perDay)
    : tr('Your clan is waiting for you. Start a session');
  return { qui, ligne };
}

export async function lireRelances(toast) {
  if (!page.fonctions.nudge) return;
  const r = await lireGarde('api/nudges');
  if (!r.ok || !(r.v.nudges?.length || r.v.group)) return;
  const { qui, ligne } = phraseRelances(r.v);
  toast?.('<b>{qui}</b>. {ligne}.', { qui, ligne });
  await poster('api/nudges/seen', {});
}

export async function lireParrainage({ forcer = false } = {}) {
  if (!page.fonctions.referrals || !autorise('parrainage', 30, { forcer })) return;
  const r = await lireGarde('api/referrals');
  let v = r.ok ? r.v : null;
  if (v) ecrireCopie('parrainage', '', v);
  else v = lireCopie('parrainage', '')?.raw ?? null;
  if (!v) return;
  const invites = nombreOu(v.invited, nombreOu(v.crowns, 0));
  const but = nombreOu(v.goal, 3);
  page.parrainage = {
    invites, couronnes: nombreOu(v.crowns, 0), but, reste: nombreOu(v.left, but - invites),
    ambassadeur: v.ambassador === true, depuis: v.ambassadorSince ?? null,
    amis: (Array.isArray(v.friends) ? v.friends : []).filter((a) => a?.name).slice(0, 12),
    orbe: v.orb ?? null, trophee: v.trophy ?? null,
    ref: typeof v.ref === 'string' && /^[A-Za-z0-9_-]{16}$/.test(v.ref) ? v.ref : '',
    clan: v.clan && typeof v.clan === 'object' ? v.clan : null,
  };
}

export async function lireMaitrise({ maintenant = Date.now() } = {}) {
  if (!page.fonctions.mastery) return;
  if (autorise('maitrise', 300, { maintenant })) {
    const r = await lireGarde('api/mastery');
    if (r.ok) page.maitrise = r.v;
  }
  const membres = page.membres.filter((m) => !m.moi).slice(0, 20);
  await Promise.all(membres.map(async (m) => {
    if (!autorise(`maitrise.${m.code}`, 600, { maintenant })) return;
    const r = await lireGarde('api/mastery', { user: m.code, clan: page.club?.id });
    if (r.ok) page.maitriseMembres = { ...page.maitriseMembres, [m.code]: r.v };
  }));
}

// Who hears each level-gates read: (level known before or null, the new level).
export const apresPortes = new Set();

export async function lirePortes() {
  if (!page.fonctions.levelGates) return;
  const r = await lireGarde('api/level-gates');
  if (!r.ok) return;
  const avant = typeof page.portes?.level === 'number' ? page.portes.level : null;
  page.portes = r.v;
  for (const f of apresPortes) await Promise.resolve().then(() => f(avant, r.v.level)).catch(() => {});
}

export async function lireEscouades() {
  if (!page.fonctions.roomSquads) return;
  const r = await lireGarde('api/room/squads');
  if (r.ok) page.escouades = { peutLancer: r.v.canLaunch === true, resteLancement: nombreOu(r.v.launchSecondsLeft, 0), raw: r.v };
}

export async function lireVerdictSemaine() {
  if (!page.fonctions.weekVerdict) return;
  const r = await lireGarde('api/week-verdict');
  if (r.ok) page.verdictSemaine = r.v;
}
