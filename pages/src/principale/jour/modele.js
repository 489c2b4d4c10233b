// The day timeline model: from one day record (the core's day file) to the
// pieces, lanes, falls, gaps, events and texts that the day band, the week view
// and the verdicts draw. Pure: times are Unix seconds; `maintenant` is given.
import { cleDuJour, dateDeCle } from '../../shared/jours.js';
import { estCetteApplication } from '../../shared/cette-application.js';
import { dureeProche, hhmm, heureRonde, isole, nomDuJour } from '../../shared/formats.js';
import { tr, trDe } from '../../shared/traduction.js';

const nombre = (v, d = 0) => (typeof v === 'number' && Number.isFinite(v) ? v : d);

export function minuitDe(cle) {
  const d = dateDeCle(cle);
  d.setHours(0, 0, 0, 0);
  return d.getTime() / 1000;
}

// "<n> min" below an hour, else "<h> h <mm>".
export const duree = (secondes) => dureeProche(Math.max(0, secondes));

export const heureDe = (t) => hhmm(new Date(t * 1000));

// Spans merged when they touch or are at most `tolerance` apart.
export function fusionner(spans, tolerance = 0) {
  const tries = spans.filter((s) => s.end > s.start).map((s) => ({ ...s })).sort((a, b) => a.start - b.start);
  const sortie = [];
  for (const s of tries) {
    const d = sortie[sortie.length - 1];
    if (d && s.start - d.end <= tolerance) d.end = Math.max(d.end, s.end);
    else sortie.push(s);
  }
  return sortie;
}

const total = (spans) => spans.reduce((t, s) => t + (s.end - s.start), 0);

function chevauchement(a, spans) {
  let t = 0;
  for (const s of spans) t += Math.max(0, Math.min(a.end, s.end) - Math.max(a.start, s.start));
  return t;
}

// What of `span` no span of `couvre` covers: one sweep over the covering spans in start order
// (the week view cuts thousands of front spans out of its work pieces).
function soustraire(span, couvre) {
  const restes = [];
  let debut = span.start;
  for (const c of couvre.slice().sort((a, b) => a.start - b.start)) {
    if (c.start >= span.end) break;
    if (c.end <= debut) continue;
    if (c.start > debut) restes.push({ start: debut, end: c.start });
    debut = Math.max(debut, c.end);
    if (debut >= span.end) break;
  }
  if (debut < span.end) restes.push({ start: debut, end: span.end });
  return restes;
}

// A session without intervals spreads its counted seconds r over its span e as
// n = floor((e − r) / 600) + 1 equal pieces with n − 1 equal gaps (r clamped to [0, e]).
export function piecesDeSession(s) {
  if (Array.isArray(s.intervals) && s.intervals.length) {
    return s.intervals.filter((i) => nombre(i.end) > nombre(i.start)).map((i) => ({ start: i.start, end: i.end }));
  }
  const debut = nombre(s.start);
  const e = nombre(s.end) - debut;
  if (!(e > 0)) return [];
  const r = Math.min(e, Math.max(0, nombre(s.seconds)));
  if (!(r > 0)) return [];
  const n = Math.floor((e - r) / 600) + 1;
  const longueur = r / n;
  const ecart = n > 1 ? (e - r) / (n - 1) : 0;
  return Array.from({ length: n }, (_, i) => ({ start: debut + i * (longueur + ecart), end: debut + i * (longueur + ecart) + longueur }));
}

// What ended before `maintenant` is kept as it is (a long day holds thousands of spans).
function couperSession(s, maintenant) {
  if (Array.isArray(s.intervals) && s.intervals.length) {
    if (nombre(s.end) <= maintenant && s.intervals.every((i) => i.end <= maintenant)) return s;
    const intervals = s.intervals.filter((i) => i.start < maintenant).map((i) => ({ start: i.start, end: Math.min(i.end, maintenant) }));
    return { ...s, intervals, end: Math.min(nombre(s.end), maintenant) };
  }
  if (nombre(s.start) >= maintenant) return null;
  if (nombre(s.end) <= maintenant) return s;
  const part = (maintenant - s.start) / Math.max(1, s.end - s.start);
  return { ...s, end: maintenant, seconds: nombre(s.seconds) * part };
}

const couperSpans = (spans, maintenant) => spans.filter((s) => s.start < maintenant)
  .map((s) => (s.end <= maintenant ? s : { ...s, end: Math.min(s.end, maintenant) }));

// The record as seen at `maintenant` (today only): nothing after now.
export function couperAMaintenant(r, maintenant) {
  const lost = couperSpans(r.lostSpans, maintenant);
  const agentsAvant = total(r.agentSpans);
  const agentSpans = couperSpans(r.agentSpans, maintenant);
  const agentsApres = total(agentSpans);
  return {
    ...r,
    sessions: r.sessions.map((s) => couperSession(s, maintenant)).filter(Boolean),
    lostSpans: lost,
    calls: couperSpans(r.calls, maintenant),
    front: couperSpans(r.front, maintenant),
    redScreens: r.redScreens.filter((x) => nombre(x.start) <= maintenant),
    agentSpans,
    agentSeconds: agentsAvant > 0 ? r.agentSeconds * (agentsApres / agentsAvant) : r.agentSeconds,
    wasted: Math.min(r.wasted, total(lost)),
  };
}

function normaliser(r) {
  const liste = (v) => (Array.isArray(v) ? v.filter((x) => x && typeof x === 'object') : []);
  return {
    date: r?.date ?? '',
    seconds: nombre(r?.seconds),
    sessions: liste(r?.sessions),
    lostSpans: liste(r?.lostSpans),
    calls: liste(r?.calls),
    redScreens: liste(r?.redScreens),
    front: liste(r?.front),
    apps: r?.apps && typeof r.apps === 'object' ? r.apps : {},
    wasted: nombre(r?.wasted),
    idleEvents: nombre(r?.idleEvents),
    agentSpans: liste(r?.agentSpans),
    agentSeconds: nombre(r?.agentSeconds),
    messagingOverSeconds: nombre(r?.messagingOverSeconds),
  };
}


// App lanes: from the front spans when they cover at least half of the apps' time, else from the apps.
// `sansDetail`: the day's counted seconds whose sessions could not be read back (a past day);
// the front spans then cover only the readable part, so the lanes take the day's stored
// per-app totals (their spans, where there are some, still drawn), and count that time too.
export function couloirs(r, travail, { garder = [], sansDetail = 0 } = {}) {
  const secondesApps = Object.values(r.apps).reduce((t, s) => t + nombre(s), 0);
  const devant = r.front.filter((f) => !f.lost && !estCetteApplication(f.name));
  const parFront = sansDetail <= 0 && devant.length > 0 && total(devant) >= secondesApps / 2;
  const parNom = new Map();
  for (const f of devant) parNom.set(f.name, [...(parNom.get(f.name) ?? []), f]);
  let lanes;
  if (parFront) {
    lanes = [...parNom].map(([name, spans]) => {
      const fusion = fusionner(spans, 60);
      return { name, seconds: total(fusion), spans: fusion };
    });
  } else {
    lanes = Object.entries(r.apps).filter(([name, s]) => nombre(s) > 0 && !estCetteApplication(name))
      .map(([name, s]) => ({ name, seconds: nombre(s), spans: sansDetail > 0 ? fusionner(parNom.get(name) ?? [], 60) : [] }));
  }
  lanes.sort((a, b) => (garder.includes(b.name) - garder.includes(a.name)) || b.seconds - a.seconds || a.name.localeCompare(b.name));
  lanes = lanes.slice(0, 4);
  let reste = Math.round((total(travail) + Math.max(0, sansDetail)) / 60);
  for (const l of lanes) {
    l.minutes = Math.min(Math.round(l.seconds / 60), reste);
    l.seconds = l.minutes * 60;
    reste -= l.minutes;
  }
  const autres = { name: tr('Others'), minutes: reste, seconds: reste * 60, spans: [] };
  if (r.front.length) {
    const couverts = fusionner(lanes.flatMap((l) => l.spans));
    autres.spans = travail.flatMap((p) => soustraire(p, couverts)).filter((s) => s.end - s.start >= 20);
  }
  return [...lanes, autres];
}

// Lost spans joined into falls: same place, at most 300 s apart; below 60 s dropped.
export function chutes(lost, rouges) {
  const tries = lost.slice().sort((a, b) => a.start - b.start);
  const sortie = [];
  for (const s of tries) {
    const d = sortie[sortie.length - 1];
    if (d && d.place === s.place && s.start - d.end <= 300) d.end = Math.max(d.end, s.end);
    else sortie.push({ start: s.start, end: s.end, place: s.place ?? null });
  }
  return sortie.filter((f) => f.end - f.start >= 60).map((f) => ({
    ...f,
    rouge: rouges.find((x) => x.start >= f.start && x.start <= f.end + 120)?.start ?? null,
  }));
}

function meilleureSerie(travail, falls) {
  let meilleure = null;
  for (const bloc of fusionner(travail, 600)) {
    const coupes = falls.filter((f) => f.end > bloc.start && f.start < bloc.end);
    for (const m of soustraire(bloc, coupes)) {
      if (!meilleure || m.end - m.start > meilleure.seconds) meilleure = { start: m.start, end: m.end, seconds: m.end - m.start };
    }
  }
  return meilleure;
}

export function trous(travail, calls, lost) {
  const pleins = fusionner([...travail, ...calls, ...lost], 59);
  const sortie = [];
  for (let i = 1; i < pleins.length; i++) {
    const ecart = pleins[i].start - pleins[i - 1].end;
    if (ecart >= 60) sortie.push({ start: pleins[i - 1].end, end: pleins[i].start, seconds: ecart });
  }
  return sortie;
}

// 08:00–20:00, widened to the whole hours that cover everything, kept in the day, made even.
export function axeDuJour(day0, spans, maintenant = null) {
  let a0 = 8;
  let a1 = 20;
  const instants = spans.flatMap((s) => [s.start, s.end]);
  if (maintenant !== null) instants.push(maintenant);
  for (const t of instants) {
    const h = (t - day0) / 3600;
    a0 = Math.min(a0, Math.floor(h));
    a1 = Math.max(a1, Math.ceil(h));
  }
  a0 = Math.max(0, a0);
  a1 = Math.min(24, a1);
  if ((a1 - a0) % 2) {
    if (a1 < 24) a1 += 1;
    else a0 -= 1;
  }
  return { a0, a1 };
}

export function axeDeSemaine(axes) {
  if (!axes.length) return { a0: 8, a1: 20 };
  let a0 = Math.min(...axes.map((a) => a.a0));
  let a1 = Math.max(...axes.map((a) => a.a1));
  if ((a1 - a0) % 2) {
    if (a1 < 24) a1 += 1;
    else a0 -= 1;
  }
  return { a0, a1 };
}

function appDevantA(front, t) {
  return front.find((f) => f.start <= t && t < f.end) ?? null;
}

// A past day keeps its stored total when some of its sessions could not be read back (the
// core leaves them out of the record and keeps the total): the part of that total without
// its sessions, from a minute on. Today's record is still being written, so it has none.
export function tempsSansDetail(r, maintenant) {
  if (maintenant !== null) return 0;
  const detaille = r.sessions.reduce((t, s) => t + Math.max(0, nombre(s.seconds)), 0);
  const reste = nombre(r.seconds) - detaille;
  return reste >= 60 ? reste : 0;
}

// options: vif (a live session), perduVif (a live lost span), appels, maintenant (s), jetons
// (quarter → tokens), objectif (s), ventes [{at, eur}], argent, declare (s), garder, axe.
export function modeleDuJour(enregistrement, options = {}) {
  let r = normaliser(enregistrement);
  const key = r.date;
  const day0 = minuitDe(key);
  const maintenantDonne = nombre(options.maintenant, Date.now() / 1000);
  const aujourdhui = cleDuJour(new Date(maintenantDonne * 1000)) === key;
  const now = aujourdhui ? maintenantDonne : null;
  const aLeVif = r.sessions.some((s) => s.endReason === 'live');
  if (options.vif && !aLeVif) r.sessions = [...r.sessions, options.vif];
  if (options.perduVif) r.lostSpans = [...r.lostSpans, options.perduVif];
  if (Array.isArray(options.appels)) r.calls = [...r.calls, ...options.appels];
  if (now !== null) r = couperAMaintenant(r, now);

  const work = fusionner(r.sessions.flatMap(piecesDeSession));
  const calls = fusionner(r.calls);
  const lost = r.lostSpans.slice().sort((a, b) => a.start - b.start);
  const reds = r.redScreens.map((x) => nombre(x.start)).sort((a, b) => a - b);
  const redDelays = Object.fromEntries(r.redScreens.filter((x) => typeof x.delay === 'number' && x.delay !== 180).map((x) => [x.start, x.delay]));
  const falls = chutes(lost, r.redScreens);
  const undetailed = tempsSansDetail(r, now);
  // Where the sessions of counted time are missing, no gap can be told to be time away.
  const gaps = undetailed > 0 ? [] : trous(work, calls, lost);
  const travaille = total(work);
  const goal = nombre(options.objectif);
  let won = null;
  if (goal > 0) {
    let cumul = 0;
    for (const p of work) {
      if (cumul + (p.end - p.start) >= goal) {
        won = p.start + (goal - cumul);
        break;
      }
      cumul += p.end - p.start;
    }
  }
  const first = work.length ? work[0].start : null;
  const last = work.length ? work[work.length - 1].end : null;
  const premierDevant = first !== null ? r.front.find((f) => !f.lost && f.start <= first + 600 && f.end > first - 600) : null;
  const startApp = premierDevant && Math.abs(premierDevant.start - first) <= 600 ? premierDevant.name : null;
  const devantNonPerdus = r.front.filter((f) => !f.lost);
  const lastApp = devantNonPerdus.length ? devantNonPerdus[devantNonPerdus.length - 1].name : null;
  const ventes = (options.ventes ?? []).filter((v) => now === null || v.at <= now);
  const cash = typeof options.argent === 'number' ? options.argent : ventes.reduce((t, v) => t + nombre(v.eur), 0);

  const band = [
    ...work.map((p) => ({ ...p, kind: 'work' })),
    ...lost.map((p) => ({ start: p.start, end: p.end, kind: 'lost', place: p.place ?? null })),
    ...calls.map((p) => ({ ...p, kind: 'call' })),
  ];
  const blocs = undetailed > 0 ? [] : fusionner(work, 599);
  for (let i = 1; i < blocs.length; i++) {
    for (const a of soustraire({ start: blocs[i - 1].end, end: blocs[i].start }, [...lost, ...calls])) {
      if (a.end - a.start >= 1200) band.push({ ...a, kind: 'away' });
    }
  }
  band.sort((a, b) => a.start - b.start || a.kind.localeCompare(b.kind));

  const agents = fusionner(r.agentSpans);
  const jetons = options.jetons ?? {};
  const axe = options.axe ?? axeDuJour(day0, [...work, ...lost, ...calls], now);
  return {
    key, day0, now, work, calls, lost, reds, redDelays, falls, gaps, band,
    lanes: couloirs(r, work, { garder: options.garder ?? [], sansDetail: undetailed }),
    best: meilleureSerie(work, falls),
    tokens: Object.entries(jetons).filter(([, t]) => nombre(t?.claude) + nombre(t?.codex) > 0).map(([q, t]) => ({ q: Number(q), ...t })),
    sales: ventes, cash, salesCount: ventes.length, manual: nombre(options.declare), goal,
    workSeconds: Math.max(0, travaille - r.messagingOverSeconds) + undetailed, undetailed,
    callSeconds: calls.reduce((t, c) => t + chevauchement(c, work), 0),
    lostSeconds: Math.max(r.wasted, total(lost)),
    first, last, won, startApp, lastApp,
    redCount: r.idleEvents, agents, agentSeconds: r.agentSeconds, redScreens: r.redScreens,
    a0: axe.a0, a1: axe.a1, front: r.front,
  };
}

// A past day's model does not change with the clock: kept per record and goal, for the
// screens that rebuild the week's models as time passes (a long day takes milliseconds).
const modelesPasses = new WeakMap();
export function modeleDuJourGarde(enregistrement, { maintenant, objectif }) {
  const passe = enregistrement && typeof enregistrement === 'object' && typeof enregistrement.date === 'string'
    && enregistrement.date !== cleDuJour(new Date(maintenant * 1000));
  if (!passe) return modeleDuJour(enregistrement, { maintenant, objectif });
  const garde = modelesPasses.get(enregistrement);
  if (garde?.objectif === objectif) return garde.modele;
  const modele = modeleDuJour(enregistrement, { maintenant, objectif });
  modelesPasses.set(enregistrement, { objectif, modele });
  return modele;
}

// ---------- events and their lines ----------

const ORDRE = ['started', 'fall', 'absence', 'bestStreak', 'redScreen', 'won'];

export function evenements(m) {
  const ev = [];
  if (m.first !== null) ev.push({ kind: 'started', t: m.first, ligne: m.startApp ? tr('Started on %@', isole(m.startApp)) : tr('Start of your day') });
  const plusLongue = m.falls.length > 1 ? m.falls.reduce((a, b) => (b.end - b.start > a.end - a.start ? b : a)) : null;
  for (const f of m.falls) {
    const lieu = f.place != null ? isole(f.place) : tr('Time lost');
    let ligne = f.end - f.start >= 120 ? tr('%@, %@ lost', lieu, duree(f.end - f.start)) : trDe('DaySingular', '%@, %@ lost', lieu, duree(f.end - f.start));
    if (f.rouge !== null) ligne += tr(', red screen at %@', heureDe(f.rouge));
    ev.push({ kind: 'fall', t: f.start, ligne, plusLong: f === plusLongue });
  }
  for (const g of m.gaps.filter((x) => x.seconds >= 1200)) ev.push({ kind: 'absence', t: g.start, ligne: tr('Away from the PC, %@', duree(g.seconds)) });
  if (m.best && m.best.seconds >= 600) ev.push({ kind: 'bestStreak', t: m.best.start, ligne: tr('%@ without dropping off, your best streak', duree(m.best.seconds)) });
  const lies = new Set(m.falls.map((f) => f.rouge).filter((x) => x !== null));
  for (const x of m.redScreens.filter((y) => !lies.has(y.start))) {
    ev.push({ kind: 'redScreen', t: x.start, ligne: tr('Red screen, %@ min without moving', Math.round(nombre(x.delay, 180) / 60)) });
  }
  for (const v of m.sales) ev.push({ kind: 'sale', t: v.at, ligne: tr('Sale noted: €%@', v.eur) });
  if (m.won !== null) ev.push({ kind: 'won', t: m.won, ligne: tr('Day won, your %@ are done', duree(m.goal)) });
  if (m.now !== null && m.work.length) {
    const p = m.work[m.work.length - 1];
    const dernierTrou = m.gaps.filter((g) => g.seconds >= 1200).pop();
    if (dernierTrou && Math.abs(dernierTrou.end - p.start) < 1 && m.now - p.end < 120) {
      ev.push({ kind: 'back', t: p.start, ligne: tr('Back on %@, running', m.lastApp != null ? isole(m.lastApp) : tr('your session')) });
    }
  }
  const rang = (k) => { const i = ORDRE.indexOf(k); return i < 0 ? ORDRE.length : i; };
  return ev.map((e, i) => ({ ...e, i })).sort((a, b) => a.t - b.t || rang(a.kind) - rang(b.kind) || a.i - b.i);
}

// The lines of the day view: by minute, the start and best lines first, then time, then creation.
export function lignes(m) {
  const tete = (k) => (k === 'started' || k === 'bestStreak' ? 0 : 1);
  return evenements(m).sort((a, b) => Math.floor(a.t / 60) - Math.floor(b.t / 60) || tete(a.kind) - tete(b.kind) || a.t - b.t || a.i - b.i);
}

// ---------- texts of the day ----------

export function resume(m) {
  if (m.first === null && m.undetailed > 0) return ligneSansDetail(m);
  if (m.first === null) return m.now !== null ? tr('Your day takes shape from your first minute of work.') : tr('Nothing counted that day on this PC.');
  let t = m.now !== null ? tr('counted since %@', heureDe(m.first)) : tr('counted from %@ to %@', heureDe(m.first), heureDe(m.last));
  if (m.callSeconds >= 60) t += tr(', %@ of it on calls', duree(m.callSeconds));
  return t;
}

// The counted time whose sessions could not be read back: counted, drawn nowhere on the band.
export const ligneSansDetail = (m) => tr('%@ counted without detail: its sessions could not be read back on this PC.', duree(m.undetailed));

export function pauses(m) {
  const longues = m.gaps.filter((g) => g.seconds >= 1200).sort((a, b) => b.seconds - a.seconds).map((g) => tr('%@ at %@', duree(g.seconds), heureDe(g.start)));
  const petites = m.gaps.filter((g) => g.seconds < 1200).reduce((t, g) => t + g.seconds, 0);
  if (petites >= 60) longues.push(tr('%@ of short breaks', duree(petites)));
  return longues;
}

export function estimationDeFin(m) {
  if (m.now === null || !(m.goal > 0) || m.workSeconds >= m.goal) return null;
  return m.now + (m.goal - m.workSeconds) * 1.15;
}

// The quarter-hour detail "HH:MM → HH:MM" with the apps in front and the time away.
export function detailDuQuart(m, q) {
  const start = m.day0 + q * 900;
  const quart = { start, end: start + 900 };
  const parNom = new Map();
  for (const f of m.front) {
    const s = chevauchement(quart, [f]);
    if (s > 0) parNom.set(f.name, (parNom.get(f.name) ?? 0) + s);
  }
  const parts = [...parNom].filter(([, s]) => s >= 30).sort((a, b) => b[1] - a[1]).map(([n, s]) => `${isole(n)} ${duree(s)}`);
  const absent = chevauchement(quart, m.gaps);
  if (absent >= 60) parts.push(`${tr('away from the PC')} ${duree(absent)}`);
  return { titre: `${heureDe(start)} → ${heureDe(start + 900)}`, texte: parts.length ? parts.join(', ') : tr('nothing yet') };
}

export function blocsProfonds(m) {
  const profonds = m.work.filter((p) => p.end - p.start >= 3000);
  return { nombre: profonds.length, plusLong: profonds.reduce((t, p) => Math.max(t, p.end - p.start), 0) };
}

// Quarter-hours in which agents worked 480 s or more.
export function quartsAgents(m) {
  const sortie = [];
  for (let q = 0; q < 96; q++) {
    const quart = { start: m.day0 + q * 900, end: m.day0 + (q + 1) * 900 };
    if (chevauchement(quart, m.agents) >= 480) sortie.push(q);
  }
  return sortie;
}

export function libelleJetons(jetons) {
  const claude = jetons.some((t) => nombre(t.claude) > 0);
  const codex = jetons.some((t) => nombre(t.codex) > 0);
  if (claude && codex) return tr('Claude and Codex tokens');
  if (codex) return tr('Codex tokens');
  return claude ? tr('Claude tokens') : '';
}

// The week's worst hour: each day's longest fall start hour; the hour most days share (≥ 2, earlier on a tie).
export function pireHeure(modeles, aujourdhuiCle) {
  const parHeure = new Map();
  for (const m of modeles) {
    if (!m.falls.length) continue;
    const f = m.falls.reduce((a, b) => (b.end - b.start > a.end - a.start ? b : a));
    const h = new Date(f.start * 1000).getHours();
    parHeure.set(h, [...(parHeure.get(h) ?? []), { m, f }]);
  }
  let meilleure = null;
  for (const [h, jours] of [...parHeure].sort((a, b) => a[0] - b[0])) {
    if (jours.length >= 2 && (!meilleure || jours.length > meilleure[1].length)) meilleure = [h, jours];
  }
  if (!meilleure) return null;
  const [h, jours] = meilleure;
  return {
    titre: tr('Your longest lost time falls between %@ and %@:', heureRonde(h), heureRonde(h + 1)),
    jours: jours.map(({ m, f }) => `${m.key === aujourdhuiCle ? tr('today') : nomDuJour(dateDeCle(m.key))} ${f.place ?? tr('Time lost')} ${duree(f.end - f.start)}`),
  };
}

export function lieuxPerdusDeLaSemaine(modeles) {
  const parLieu = new Map();
  for (const m of modeles) for (const s of m.lost) {
    const lieu = s.place ?? tr('Time lost');
    parLieu.set(lieu, (parLieu.get(lieu) ?? 0) + (s.end - s.start));
  }
  return [...parLieu].map(([lieu, s]) => ({ lieu, minutes: Math.floor(s / 60) })).filter((x) => x.minutes > 0)
    .sort((a, b) => b.minutes - a.minutes || a.lieu.localeCompare(b.lieu)).slice(0, 3);
}
