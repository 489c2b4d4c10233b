// The clan's board: order, paging, the figures of each row, its live phrase,
// tags and rank change, the user's line and the row's hover card.
import { dureeBas, milliers, ordinal, isole } from '../../../shared/formats.js';
import { nomDeLieu } from './lieux.js';
import { tr, trCle, trDe, francais } from '../../../shared/traduction.js';

export const PAGE_DU_TABLEAU = 60;
export const PERIODES = [
  { cle: 'jour', onglet: tr('Today'), texte: trDe('TodayView', 'today'), rouges: tr('red screens today') },
  { cle: 'semaine', onglet: tr('Week'), texte: tr('this week'), rouges: tr('red screens this week') },
  { cle: 'saison', onglet: tr('Season'), texte: tr('this season'), rouges: tr('red screens this season') },
];
export const periodeDe = (cle) => PERIODES.find((p) => p.cle === cle) ?? PERIODES[1];

// "<n>" below 1 000, "<n>k" below a million (rounded down), else "<n,n>M" without ",0".
export function texteTokens(n) {
  if (typeof n !== 'number' || !Number.isFinite(n)) return '—';
  const v = Math.max(0, Math.floor(n));
  if (v < 1000) return String(v);
  if (v < 1e6) return `${Math.floor(v / 1000)}k`;
  const m = Math.floor(v / 1e5) / 10;
  return `${String(m).replace(/\.0$/, '').replace('.', francais ? ',' : '.')}M`;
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
      autres: trCle('%lld other members', reste),
      lien: `${rangMoi ? `${tr('You: %@ of %@', ordinal(rangMoi), lignes.length)} · ` : ''}${tr('See the rest')} ›`,
      info: trCle('Shows %lld more members', k),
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
    case 'live': return lieu ? tr('in game on %@', lieu) : cache ? tr('in game, site hidden') : tr('in game');
    case 'meet': return lieu ? tr('in a meeting on %@', lieu) : tr('in a meeting');
    case 'pause': return cache ? tr('paused, site hidden') : tr('paused');
    case 'lost': return lieu ? tr('on %@ for %@', lieu, depuis) : tr('dropped off for %@', depuis);
    default: return String(m.phrase ?? tr('not in game')).split(' · ')[0] || tr('not in game');
  }
}

export const ETATS_POINT = { live: tr('in game'), meet: tr('in a meeting'), pause: tr('paused'), lost: tr('dropped off'), off: tr('not in game') };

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
  return n > 0
    ? { texte: `▲ ${n}`, monte: true, info: trCle('Up %lld places since last week (%@)', n, ordinal(rangAvant)) }
    : { texte: `▼ ${-n}`, monte: false, info: trCle('Down %lld places since last week (%@)', -n, ordinal(rangAvant)) };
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
      dessus = ecart > 0 ? tr('%@ tokens to pass %@', milliers(ecart + 1), isole(nomDe(avant))) : tr('Level with %@', isole(nomDe(avant)));
    } else {
      const minutes = Math.floor(secondesDe(avant, periode) / 60) - Math.floor(secondesDe(moi, periode) / 60);
      dessus = minutes > 0 ? tr('%@ to pass %@', dureeBas((minutes + 1) * 60), isole(nomDe(avant))) : tr('Level with %@', isole(nomDe(avant)));
    }
  }
  let dessous = null;
  if (periode === 'semaine' && mode === 'heures') {
    if (avant) dessous = tr('%@ behind %@', dureeBas(secondesDe(avant, periode) - secondesDe(moi, periode)), isole(nomDe(avant)));
    else if (lignes[i + 1]) dessous = tr('%@ ahead of %@', dureeBas(secondesDe(moi, periode) - secondesDe(lignes[i + 1], periode)), isole(nomDe(lignes[i + 1])));
    if (dessous && typeof moi.rangAvant === 'number' && moi.rangAvant > 0) dessous += ` · ${tr('%@ last week', ordinal(moi.rangAvant))}`;
  }
  return { dessous, dessus };
}

// A state with its duration, or alone when the reply gives none.
const ETATS_DEPUIS = {
  live: { depuis: 'In game for %@', seul: 'In game' },
  meet: { depuis: 'In a meeting for %@', seul: 'In a meeting' },
  pause: { depuis: 'Paused for %@', seul: 'Paused' },
  lost: { depuis: 'Dropped off for %@', seul: 'Dropped off' },
};

// The row's hover card, in order.
export function carteSurvol(m, { periode, etiquette, argent = false }) {
  const p = periodeDe(periode);
  const lignes = [];
  if (etiquette === 'BOSS') lignes.push({ texte: tr('1st in the clan over the season'), fort: 'BOSS' });
  if (etiquette === 'BROKIE') lignes.push({ texte: tr('last of the ranking shown'), fort: 'BROKIE' });
  const etat = ETATS_DEPUIS[m.etat];
  if (etat) lignes.push({ texte: typeof m.minutes === 'number' ? tr(etat.depuis, dureeBas(m.minutes * 60)) : tr(etat.seul) });
  // The place only while the row's own line could name it: a member paused or out of game is on nothing.
  if (m.lieu && ['live', 'meet', 'lost'].includes(m.etat)) lignes.push({ texte: tr('On %@', nomDeLieu(m.lieu)), perdu: m.etat === 'lost' || m.lieuPerdu });
  const eur = m[periode]?.argent?.eur;
  if (argent && typeof eur === 'number' && eur > 0) lignes.push({ texte: tr('Sales noted %@', p.texte), valeur: tr('€%@', milliers(eur)) });
  if ((m.jour?.rouges ?? 0) > 0) lignes.push({ texte: tr('Red screens today'), valeur: String(m.jour.rouges) });
  if ((m[periode]?.declare ?? 0) > 0) lignes.push({ texte: tr('Declared by hand %@', p.texte), valeur: dureeBas(m[periode].declare * 60) });
  if (m.trophee) lignes.push({ texte: tr('Trophy worn') });
  return lignes;
}

// Hidden sites or apps of a row: "<n> site(s) caché(s)".
export function cachesDe(m) {
  const s = m.sitesCaches?.count ?? 0;
  return s > 0 ? trCle('%lld sites hidden', s) : null;
}
