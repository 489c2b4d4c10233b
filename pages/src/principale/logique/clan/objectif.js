// The clan's common goal of the week and its celebration, and the clan's records.
import { lundiDeLaSemaine } from '../../../shared/jours.js';
import { jourMois } from '../progression/textes.js';
import { dureeBas, heures } from '../../../shared/formats.js';
import { tr, trCle } from '../../../shared/traduction.js';

const nombre = (v, d = 0) => (typeof v === 'number' && Number.isFinite(v) ? v : d);

// Used only when shown with a target above 0.
export function objectifDuClan(v) {
  if (!v || typeof v !== 'object' || v.shown !== true || !(nombre(v.targetHours) > 0)) return null;
  const cible = Math.round(nombre(v.targetHours));
  const secondes = nombre(v.seconds, nombre(v.hours, 0) * 3600);
  return {
    idClan: v.clanId ?? null,
    lundi: v.monday ?? v.week ?? null,
    heures: Math.floor(nombre(v.hours, secondes / 3600)),
    cible,
    resteSecondes: nombre(v.leftSeconds),
    joursRestants: nombre(v.daysLeft),
    atteint: v.reached === true,
    progres: Math.min(100, Math.round(secondes / (cible * 3600) * 100)),
    semaineDerniere: v.lastWeek && typeof v.lastWeek === 'object'
      ? { lundi: v.lastWeek.monday ?? null, heures: nombre(v.lastWeek.hours), cible: Math.round(nombre(v.lastWeek.targetHours)), atteint: v.lastWeek.reached === true }
      : null,
  };
}

export function texteObjectif(o) {
  if (!o) return null;
  return o.atteint
    ? { titre: tr('Shared goal of %@ reached', h(o.cible)), reste: null }
    : { titre: tr('Shared goal: %@ of %@', h(o.heures), h(o.cible)), reste: trCle('%@ to do, %lld days to get there', o.joursRestants, dureeBas(o.resteSecondes)) };
}

// The bar under the board: "Objectif : <time> sur <target> h", at least 1 % wide.
export const barreObjectif = (o) => (o ? { texte: tr('Goal: %@ of %@', h(o.heures), h(o.cible)), largeur: Math.max(1, o.progres) } : null);

// The Monday to celebrate, or null: this week reached on a Sunday from 18:00, or
// last week reached, and that Monday not already seen.
export function lundiACelebrer(o, vus = [], maintenant = new Date()) {
  if (!o) return null;
  const d = new Date(maintenant);
  if (o.atteint && d.getDay() === 0 && d.getHours() >= 18) {
    const lundi = o.lundi ?? lundiDeLaSemaine(d);
    if (!vus.includes(lundi)) return { lundi, heures: o.heures };
  }
  const s = o.semaineDerniere;
  if (s?.atteint && s.lundi && !vus.includes(s.lundi)) return { lundi: s.lundi, heures: s.heures };
  return null;
}

// The list of seen Mondays after one more (the last 8).
export const vusApres = (vus, lundi) => [...(Array.isArray(vus) ? vus : []).filter((l) => l !== lundi), lundi].slice(-8);

// Hours of the goal: "40 h" (English "40h").
const h = (x) => heures(x);

export const CELEBRATION = { titre: tr('Clan goal held'), grand: (x) => tr('%@ TOGETHER', h(x)).toUpperCase(), texte: tr('Week won. The clan’s trophy moves on.') };

const RECORDS = [
  { cle: 'bestDay', titre: tr('Best day'), info: tr('The clan’s longest work day'), quand: (d) => tr(', on %@', jourMois(d)) },
  { cle: 'bestWeek', titre: tr('Best week'), info: tr('The clan’s best week, Monday to Sunday'), quand: (d) => tr(', from %@', jourMois(d)) },
  { cle: 'longestNoRed', titre: tr('Longest session without a red screen'), info: tr('The longest stretch of work without any pause of 3 min or more'), quand: (d) => tr(', on %@', jourMois(d)) },
];

// The records of the clan, ignored when the reply names another clan, none when hidden.
// The reply holds each record under its key, or a list of records each with its `kind`.
export function recordsDuClan(v, idClan, codeMoi) {
  if (!v || typeof v !== 'object' || v.hidden === true) return [];
  if (v.clanId !== undefined && v.clanId !== null && String(v.clanId) !== String(idClan)) return [];
  const parGenre = Array.isArray(v.records) ? Object.fromEntries(v.records.filter((x) => x && typeof x === 'object').map((x) => [x.kind, x])) : {};
  return RECORDS.flatMap((r) => {
    const x = v[r.cle] ?? parGenre[r.cle];
    if (!x || typeof x !== 'object' || !(nombre(x.seconds) > 0)) return [];
    const moi = codeMoi && x.code === codeMoi;
    return [{ ...r, qui: moi ? tr('You') : String(x.name ?? ''), temps: dureeBas(x.seconds), date: x.date ? r.quand(x.date) : '', code: x.code ?? null, tag: x.tag ?? null, handle: x.handle ?? null, moi }];
  });
}
