// The member drawer: the player card read, both day bands on one axis, the
// week duel and the facts.
import { dureeBas, isole } from '../../../shared/formats.js';
import { axeDeSemaine, modeleDuJour } from '../../jour/modele.js';
import { tr } from '../../../shared/traduction.js';

const nombre = (v) => (typeof v === 'number' && Number.isFinite(v) ? v : null);
const texte = (v) => typeof v === 'string';

// The player card (GET api/player/<code> {days 7}); null unless `code` and `name` are texts.
export function carteDeJoueur(v, { lundi, aujourdhui, moi = false }) {
  if (!v || typeof v !== 'object' || !texte(v.code) || !texte(v.name)) return null;
  const niveau = nombre(v.level?.level) ?? nombre(v.level);
  const titre = texte(v.weekTitle?.title) ? v.weekTitle.title : texte(v.weekTitle) ? v.weekTitle : null;
  const jours = (Array.isArray(v.days) ? v.days : []).filter((d) => d && texte(d.date) && d.date >= lundi && d.date <= aujourdhui);
  const semaine = jours.reduce((s, d) => s + (nombre(d.realSeconds) ?? nombre(d.seconds) ?? 0), 0);
  const rougesSemaine = nombre(v.redScreens?.week);
  const meilleur = v.record?.bestDay;
  return {
    code: v.code, nom: v.name, niveau,
    titreSemaine: titre === 'boss' || titre === 'brokie' ? titre : null,
    vitrine: (Array.isArray(v.showcase) ? v.showcase : []).filter((t) => t && typeof t === 'object').slice(0, 3),
    trophees: nombre(v.trophyCount), total: nombre(v.trophyTotal),
    rouges: rougesSemaine, rougesTravail: nombre(v.redScreens?.workClaims),
    rougesCaches: v.redScreensHidden === true && (rougesSemaine === null || moi),
    meilleurJour: meilleur && texte(meilleur.date) && nombre(meilleur.seconds) > 0 ? { date: meilleur.date, secondes: meilleur.seconds } : null,
    semaine: jours.length ? semaine : null,
    sansRouge: nombre(v.week?.longestNoRedSeconds ?? v.longestNoRed?.seconds ?? v.bestStreakSeconds),
    tokens: nombre(v.week?.tokens ?? v.weekTokens ?? v.tokens?.week),
    orbe: v.orb ?? null, couronnes: nombre(v.crowns), ambassadeur: v.ambassador === true,
    jours: (Array.isArray(v.days) ? v.days : []).filter((d) => d && texte(d.date)),
  };
}

// A member's trophy room: the earned trophies, rarest first (without a percentage last).
// A reply without a `trophies` list is a failure (null).
export function tropheesDeLaSalle(v) {
  if (!v || typeof v !== 'object' || !Array.isArray(v.trophies)) return null;
  const pourcent = (t) => nombre(t.ownedPct ?? t.owned ?? t.percent ?? t.rarityPct);
  return v.trophies.filter((t) => t && typeof t === 'object' && (t.earned === true || t.won === true || t.earnedOn))
    .map((t, i) => ({ t, i, p: pourcent(t) }))
    .sort((a, b) => (a.p === null) - (b.p === null) || (a.p ?? 0) - (b.p ?? 0) || a.i - b.i)
    .map((x) => x.t);
}

// A member's day band (clan-band spans) as a day model; none for an empty list.
export function modeleDeBande(spans, date, maintenantS = Date.now() / 1000) {
  const liste = (Array.isArray(spans) ? spans : []).filter((s) => s && nombre(s.start) !== null && nombre(s.end) > s.start);
  if (!liste.length) return null;
  const en = (genre) => liste.filter((s) => s.kind === genre).map((s) => ({ start: s.start, end: s.end }));
  const sessions = [...en('work'), ...en('call')].map((s) => ({ ...s, seconds: s.end - s.start, intervals: [{ ...s }] }));
  const perdus = liste.filter((s) => s.kind === 'lost').map((s) => ({ start: s.start, end: s.end, place: texte(s.place) ? s.place : null }));
  const modele = modeleDuJour({ date, sessions, calls: en('call'), lostSpans: perdus }, { maintenant: maintenantS, objectif: 8 * 3600 });
  modele.sitesCaches = perdus.length > 0 && perdus.every((p) => !p.place);
  return modele;
}

// Both bands on one axis: the earlier start to the later end, made an even number of hours.
export const axeDesBandes = (...modeles) => axeDeSemaine(modeles.filter(Boolean).map((m) => ({ a0: m.a0, a1: m.a1 })));

// The axis's hour marks, each with its place along the axis (0 to 1): every 2 hours on a short
// axis, sparser on a long one so that "10:00" marks never run together in the drawer.
export function graduations({ a0, a1 }) {
  const etendue = Math.max(1, a1 - a0);
  const pas = etendue <= 12 ? 2 : etendue <= 18 ? 3 : 4;
  const g = [];
  for (let h = a0; h <= a1; h += pas) g.push({ h, place: (h - a0) / etendue });
  return g;
}

// "Toi contre <name> cette semaine": the user's share of the bar, and who leads.
export function duelDeLaSemaine({ moi, lui, nom, declare = 0 }) {
  const a = Math.max(60, moi ?? 0);
  const b = Math.max(60, lui ?? 0);
  const ecart = Math.floor((moi ?? 0) / 60) - Math.floor((lui ?? 0) / 60);
  return {
    part: a / (a + b),
    texte: ecart > 0 ? tr('you’re %@ ahead', dureeBas(ecart * 60)) : ecart < 0 ? tr('%@ is %@ ahead', isole(nom), dureeBas(-ecart * 60)) : tr('level'),
    declare: declare > 0 ? ` ${tr('+ %@ noted by hand, outside the ranking', dureeBas(declare))}` : '',
  };
}

// The band's foot line.
export function piedDesBandes(nom, { sitesCaches, maitrise = false }) {
  return `${sitesCaches ? tr('%@ hides their sites: their lost time is there, without a name.', isole(nom)) : tr('%@ shows their sites.', isole(nom))} ${maitrise
    ? tr('The clan sees the total of their tools, never the hour they use them.')
    : tr('Their work apps never leave their computer.')}`;
}

// What the band says when there is none.
export function texteSansBande({ moi, nom, enCours, aDuTemps }) {
  if (moi) return tr('Your band fills as soon as you work.');
  if (enCours) return tr('Their band is coming…');
  if (aDuTemps) return tr('Detailed day not received yet.');
  return tr('No band for %@ today yet.', isole(nom));
}

// The removal sheet's texts.
export function feuilleRetrait(nom, clan) {
  return {
    titre: tr('Remove %@ from the clan %@?', isole(nom), isole(clan)),
    texte: tr('%@ leaves the ranking and the chat. Their hours stay theirs. They can come back only if you let them, from “Removed from the clan”.', isole(nom)),
    garder: tr('Keep %@', isole(nom)),
    retirer: tr('Remove from the clan'),
  };
}

// "Ta journée, heure par heure": per hour of the axis, four quarters on when work covers half of one.
export function heureParHeure(modele) {
  if (!modele) return [];
  const heures = [];
  for (let h = modele.a0; h < modele.a1; h++) {
    const quarts = [0, 1, 2, 3].map((q) => {
      const debut = modele.day0 + h * 3600 + q * 900;
      const fin = debut + 900;
      const couvert = modele.work.reduce((t, p) => t + Math.max(0, Math.min(fin, p.end) - Math.max(debut, p.start)), 0);
      return couvert >= 450;
    });
    heures.push({ h, quarts });
  }
  return heures;
}

// The member's sites and apps of the day (from the member read), hidden ones shown as such.
export function sitesEtApps(v) {
  if (!v || typeof v !== 'object') return { sites: [], apps: [], appsCachees: null };
  const liste = (x) => (Array.isArray(x) ? x : x && typeof x === 'object' ? Object.entries(x).map(([name, seconds]) => ({ name, seconds })) : []);
  const perdus = new Set(liste(v.wastedSites).map((s) => s.name ?? s.site ?? s));
  const sites = liste(v.sites).slice(0, 4).map((s) => ({ nom: String(s.name ?? s.site ?? ''), secondes: Number(s.seconds) || 0, perdu: perdus.has(s.name ?? s.site), cache: s.hidden === true }));
  for (const s of liste(v.wastedSites)) {
    const nom = String(s.name ?? s.site ?? s);
    if (sites.length < 6 && !sites.some((x) => x.nom === nom)) sites.push({ nom, secondes: Number(s.seconds) || 0, perdu: true, cache: false });
  }
  const apps = liste(v.apps).slice(0, 3).map((a) => ({ nom: String(a.name ?? a.app ?? ''), secondes: Number(a.seconds) || 0 }));
  const h = v.hiddenApps;
  return { sites, apps, appsCachees: h && Number(h.count) > 0 ? { n: Number(h.count), secondes: Number(h.seconds) || 0 } : null, sitesCaches: v.hiddenSites ?? null };
}
