// What the red-screen page shows, from each "ecran-rouge" payload.
import { heureDuServeur, minutesTexte, minsec, NBSP } from '../shared/formats.js';
import { ligneKD } from '../shared/kd.js';
import { RENDU_MINIMUM, secondesARendre } from '../shared/rendu.js';
import { francais } from '../shared/langue.js';
import { traducteurDe } from '../shared/traduction.js';

export const VUE_EXEMPLE = { fin: false, perdu: 180, reste: 60, clavier: false, compteeJusqua: null, retirees: null, gardees: 0 };

// The core sends the time the session counted until as "14:32": written as the page writes times.
export function vueDeCharge(c, fr = francais) {
  return {
    fin: c?.fini === true,
    perdu: Number(c?.perdu) || 0,
    reste: Number(c?.reste) || 0,
    clavier: c?.souris === true,
    compteeJusqua: typeof c?.compteJusqua === 'string' && c.compteJusqua ? heureDuServeur(c.compteJusqua, fr) : null,
    retirees: typeof c?.retire === 'number' ? c.retire : null,
    gardees: Number(c?.garde) || 0,
  };
}

export const minutesPerdues = (perdu) => Math.max(1, Math.floor(perdu / 60));

export function argentPerdu(perdu, taux) {
  if (!(taux > 0)) return null;
  return Math.max(1, Math.round((perdu / 3600) * taux));
}

export function etiquettePerte(perdu, taux, fr, minuscule = false) {
  const m = minutesPerdues(perdu);
  const argent = argentPerdu(perdu, taux);
  let texte = minuscule ? `−${m}${NBSP}min` : `−${m} MIN`;
  if (argent !== null) texte += traducteurDe(fr).tr(' · −€%@', argent);
  return texte;
}

export function titres({ vannes, paire, paireDeLaPage, fr }) {
  if (!vannes) return { titre: traducteurDe(fr).tr('MOVE'), sousTitre: '' };
  const [titre, sousTitre] = paire ?? paireDeLaPage;
  return { titre: String(titre ?? '').toUpperCase(), sousTitre: sousTitre ?? '' };
}

// The line of the French screens (the English ones have their own shorter line).
export function ligneFrancaise(vue, { site, clan }, fr = francais) {
  const { tr } = traducteurDe(fr);
  const m = minutesPerdues(vue.perdu);
  if (site && !vue.clavier) return tr('%@ for %@ · taken off your total · your clan sees it', site, minutesTexte(m, fr));
  if (vue.clavier) return tr('keys alone for 15 min: move the mouse · the session ends in %@', minsec(vue.reste));
  return tr('%@ without mouse or keys · the session ends in %@', minutesTexte(m, fr), minsec(vue.reste)) + (clan ? ' · ' + tr('your clan sees it') : '');
}

export function formeDeLEcran({ fr, vannes, formes, clavier, calme, forme }) {
  if (!fr || !vannes || !formes || clavier || calme) return 'base';
  return ['starter', 'brokieos', 'base'].includes(forme) ? forme : 'base';
}

export function ligneKDRouge(vue, kd) {
  if (!kd || typeof kd.taf !== 'number' || typeof kd.perdu !== 'number') return null;
  return ligneKD(kd.taf, kd.perdu, typeof kd.ouvert === 'number' ? kd.ouvert : 0, vue.perdu, false);
}

// The give-back box of the ended screen.
export function renduPossible(vue, renduActif) {
  return renduActif && vue.fin && (vue.retirees ?? 0) >= RENDU_MINIMUM;
}

export const secondesRendues = (vue) => secondesARendre(vue.retirees ?? 0);

// "forced-end" plays once, on the first monitor, when the session first ends.
export function doitJouerFin({ label, dejaFini, fini, sonCompteur, sonsActifs }) {
  return label === 'rouge-0' && fini && !dejaFini && sonCompteur !== false && sonsActifs !== false;
}

export function lireStockageRouge(texte) {
  try {
    const v = JSON.parse(texte ?? 'null');
    if (!v || typeof v !== 'object') return { taux: 0, clan: false, site: null, kd: null };
    return { taux: Number(v.taux) || 0, clan: v.clan === true, site: typeof v.site === 'string' && v.site ? v.site : null, kd: v.kd && typeof v.kd === 'object' ? v.kd : null };
  } catch {
    return { taux: 0, clan: false, site: null, kd: null };
  }
}

export const PAIRES = [
  ['Hello?', 'Your keyboard misses you'], ['Still there?', 'The mouse is filing a missing-person report'], ['Ghost mode', 'Nobody is counting this'],
  ['Wake up', 'The day is not going to work itself'], ['Gone fishing?', 'The hours are not biting'], ['Earth to you', 'Come back to the desk'],
  ['Lost signal', 'Your session is fading out'], ['Not now', 'Nap time is not work time'], ['Brokie alert', 'This is how the money leaves'],
  ['Tick tock', 'The clock kept going, you did not'], ['AFK', 'Away from Kavro'], ['Really?', 'Screens do not work on their own'],
];

export function paireAuHasard(fr, hasard = Math.random) {
  const { tr } = traducteurDe(fr);
  return PAIRES[Math.floor(hasard() * PAIRES.length) % PAIRES.length].map((t) => tr(t));
}
