// The clan's board: order, paging, the figures of each row, its live phrase,
// tags and rank change, the user's line and the row's hover card.
import { dureeBas, milliers, ordinalFr } from '../../../shared/formats.js';
import { nomDeLieu } from './lieux.js';

export const PAGE_DU_TABLEAU = 60;
export const PERIODES = [
  { cle: 'jour', onglet: 'Aujourd\'hui', texte: 'aujourd\'hui', rouges: 'écrans rouges aujourd\'hui' },
  { cle: 'semaine', onglet: 'Semaine', texte: 'cette semaine', rouges: 'écrans rouges cette semaine' },
  { cle: 'saison', onglet: 'Saison', texte: 'cette saison', rouges: 'écrans rouges cette saison' },
];
export const periodeDe = (cle) => PERIODES.find((p) => p.cle === cle) ?? PERIODES[1];

// "<n>" below 1 000, "<n>k" below a million (rounded down), else "<n,n>M" without ",0".
export function texteTokens(n) {
  if (typeof n !== 'number' || !Number.isFinite(n)) return '—';
  const v = Math.max(0, Math.floor(n));
  if (v < 1000) return String(v);
  if (v < 1e6) return `${Math.floor(v / 1000)}k`;
  const m = Math.floor(v / 1e5) / 10;
  return `${String(m).replace('.', ',').replace(/,0$/, '')}M`;
}

export const tokensDe = (m, periode) => {
  const t = m?.[periode]?.tokens;
  return typeof t === 'number' && Number.isFinite(t) ? t : null;
};
export const secondesDe = (m, periode) => m?.[periode]?.secondes ?? 0;

// Sorted by the period's time, or by tokens with members without a token count last.
export function trierTableau(membres, periode, mode = 'heures') {
  const liste = [...membres];
  if (mode === 'tokens') {
    return liste.sort((a, b) => {
      const ta = tokensDe(a, periode);
      const tb = tokensDe(b, periode);
      if (ta === null || tb === null) return (ta === null) - (tb === null);
      return tb - ta || secondesDe(b, periode) - secondesDe(a, periode);
    });
  }
  return liste.sort((a, b) => secondesDe(b, periode) - secondesDe(a, periode));
}

// The rows shown and the "more" row: `montres` rows first, then up to 60 more per click.
export function pagination(lignes, montres = PAGE_DU_TABLEAU) {
  const visibles = lignes.slice(0, montres);
  const reste = Math.max(0, lignes.length - visibles.length);
  if (!reste) return { visibles, suite: null };
  const k = Math.min(PAGE_DU_TABLEAU, reste);
  const rangMoi = lignes.findIndex((m) => m.moi) + 1;
  return {
    visibles,
    suite: {
      autres: `${reste} autre${reste > 1 ? 's' : ''} membre${reste > 1 ? 's' : ''}`,
      lien: `${rangMoi ? `Toi : ${ordinalFr(rangMoi)} sur ${lignes.length} · ` : ''}Voir la suite ›`,
      info: `Montre ${k} membre${k > 1 ? 's' : ''} de plus`,
      plus: k,
    },
  };
}

// The live phrase of a row.
export function phraseEnDirect(m) {
  const lieu = m.lieu ? nomDeLieu(m.lieu) : null;
  const cache = !lieu && (m.sitesCaches?.count ?? 0) > 0;
  const depuis = dureeBas((m.minutes ?? 0) * 60);
  switch (m.etat) {
    case 'live': return lieu ? `en game sur ${lieu}` : cache ? 'en game, site caché' : 'en game';
    case 'meet': return lieu ? `en réunion sur ${lieu}` : 'en réunion';
    case 'pause': return cache ? 'en pause, site caché' : 'en pause';
    case 'lost': return lieu ? `sur ${lieu} depuis ${depuis}` : `décroché depuis ${depuis}`;
    default: return String(m.phrase ?? 'pas en game').split(' · ')[0] || 'pas en game';
  }
}

export const ETATS_POINT = { live: 'en game', meet: 'en réunion', pause: 'en pause', lost: 'décroché', off: 'pas en game' };

// BOSS for the member the season tags boss; BROKIE for the last row when more than 2.
export function etiquetteDe(m, index, total) {
  if (m.boss === true || m.tag === 'boss') return 'BOSS';
  if (total > 2 && index === total - 1) return 'BROKIE';
  return null;
}

// Rank change against last week: "▲ n" / "▼ n" with its tooltip.
export function changementDeRang(rangAvant, rang) {
  if (typeof rangAvant !== 'number' || !rangAvant || rangAvant === rang) return null;
  const n = rangAvant - rang;
  const places = `${Math.abs(n)} place${Math.abs(n) > 1 ? 's' : ''}`;
  return n > 0
    ? { texte: `▲ ${n}`, monte: true, info: `Monté de ${places} depuis la semaine dernière (${ordinalFr(rangAvant)})` }
    : { texte: `▼ ${-n}`, monte: false, info: `Descendu de ${places} depuis la semaine dernière (${ordinalFr(rangAvant)})` };
}

// The time of a row: "<m> min" or "<h> h <mm>".
export const texteDuTemps = (secondes) => dureeBas(secondes);

// The line under the board for the user (week, hours) and the line above the user's row.
export function ligneDuJoueur(lignes, periode, mode, nomDe = (m) => m.nom) {
  const i = lignes.findIndex((m) => m.moi);
  if (i < 0) return { dessous: null, dessus: null };
  const moi = lignes[i];
  const avant = i > 0 ? lignes[i - 1] : null;
  let dessus = null;
  if (avant) {
    if (mode === 'tokens') {
      const ecart = (tokensDe(avant, periode) ?? 0) - (tokensDe(moi, periode) ?? 0);
      dessus = ecart > 0 ? `${milliers(ecart + 1)} tokens pour passer ${nomDe(avant)}` : `À égalité avec ${nomDe(avant)}`;
    } else {
      const minutes = Math.floor(secondesDe(avant, periode) / 60) - Math.floor(secondesDe(moi, periode) / 60);
      dessus = minutes > 0 ? `${dureeBas((minutes + 1) * 60)} pour passer ${nomDe(avant)}` : `À égalité avec ${nomDe(avant)}`;
    }
  }
  let dessous = null;
  if (periode === 'semaine' && mode === 'heures') {
    if (avant) dessous = `à ${dureeBas(secondesDe(avant, periode) - secondesDe(moi, periode))} de ${nomDe(avant)}`;
    else if (lignes[i + 1]) dessous = `${dureeBas(secondesDe(moi, periode) - secondesDe(lignes[i + 1], periode))} d'avance sur ${nomDe(lignes[i + 1])}`;
    if (dessous && typeof moi.rangAvant === 'number' && moi.rangAvant > 0) dessous += ` · ${ordinalFr(moi.rangAvant)} la semaine dernière`;
  }
  return { dessous, dessus };
}

const ETATS_DEPUIS = { live: 'En game', meet: 'En réunion', pause: 'En pause', lost: 'Décroché' };

// The row's hover card, in order.
export function carteSurvol(m, { periode, etiquette, argent = false }) {
  const p = periodeDe(periode);
  const lignes = [];
  if (etiquette === 'BOSS') lignes.push({ texte: '1er du clan sur la saison', fort: 'BOSS' });
  if (etiquette === 'BROKIE') lignes.push({ texte: 'dernier du classement affiché', fort: 'BROKIE' });
  if (ETATS_DEPUIS[m.etat]) lignes.push({ texte: typeof m.minutes === 'number' ? `${ETATS_DEPUIS[m.etat]} depuis ${dureeBas(m.minutes * 60)}` : ETATS_DEPUIS[m.etat] });
  if (m.lieu) lignes.push({ texte: `Sur ${nomDeLieu(m.lieu)}`, perdu: m.etat === 'lost' || m.lieuPerdu });
  const eur = m[periode]?.argent?.eur;
  if (argent && typeof eur === 'number' && eur > 0) lignes.push({ texte: `Ventes notées ${p.texte}`, valeur: `${eur} €` });
  if ((m.jour?.rouges ?? 0) > 0) lignes.push({ texte: 'Écrans rouges aujourd\'hui', valeur: String(m.jour.rouges) });
  if ((m[periode]?.declare ?? 0) > 0) lignes.push({ texte: `Déclaré à la main ${p.texte}`, valeur: dureeBas(m[periode].declare * 60) });
  if (m.trophee) lignes.push({ texte: 'Trophée porté' });
  return lignes;
}

// Hidden sites or apps of a row: "<n> site(s) caché(s)".
export function cachesDe(m) {
  const s = m.sitesCaches?.count ?? 0;
  return s > 0 ? `${s} site${s > 1 ? 's' : ''} caché${s > 1 ? 's' : ''}` : null;
}
