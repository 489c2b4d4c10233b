// The day view: the figures and texts around the day timeline model, and the
// plan of "Rejouer ma journée" (a head along the band in 10 s, with tones).
import { dureeBas } from '../../../shared/formats.js';
import { dateDeCle } from '../../../shared/jours.js';
import { s, euros } from '../../logique/progression/textes.js';
import { ligneSansDetail } from '../../jour/modele.js';
import { trCle, tr } from '../../../shared/traduction.js';

export const JOURS_EN_ARRIERE = 27;
export const DUREE_RELECTURE_MS = 10000;
export const FIN_TETE_MS = 700;
export const REGLE = tr('1 min on a site that steals from you is lost time. 3 min without moving, the screen turns red. Right after a return, Kavro waits 5 min.');
export const LEGENDE = [
  { genre: 'work', texte: tr('at work') },
  { genre: 'lost', texte: tr('lost, taken off') },
  { genre: 'red', texte: tr('red screen') },
  { genre: 'away', texte: tr('away from the PC') },
];

// ‹ goes back at most 27 days, › never past today.
export const flechesDuJour = (decalage) => ({ avant: decalage < JOURS_EN_ARRIERE, apres: decalage > 0 });

// The figures of the day view from the day model. valeurHeure: € per hour (0 when unknown);
// jourDeTravail: the profile's work days include it; argentInconnu: the day's cash was never
// read, so nothing is said of it unless sales were noted here.
export function chiffresDuJour(m, { aujourdhui, valeurHeure = 0, jourDeTravail = true, argentInconnu = false } = {}) {
  const vide = m.first === null && !(m.undetailed > 0);
  let perdu;
  if (m.lostSeconds < 60) perdu = tr('No minute lost, nothing taken off your total.');
  else {
    const minutes = Math.floor(m.lostSeconds / 60);
    const eur = valeurHeure > 0 ? Math.round((m.lostSeconds / 3600) * valeurHeure) : 0;
    perdu = eur > 0
      ? trCle('%@ lost, taken off your total, about %@ (estimate).', minutes, dureeBas(m.lostSeconds), tr('€%@', euros(eur)))
      : trCle('%@ lost, taken off your total.', minutes, dureeBas(m.lostSeconds));
  }
  const absent = m.band.filter((b) => b.kind === 'away').reduce((t, b) => t + (b.end - b.start), 0);
  return {
    vide: vide ? (aujourdhui ? tr('Your band fills minute by minute as soon as you work.') : tr('That day wasn’t counted on this PC.')) : '',
    off: !jourDeTravail,
    compte: dureeBas(m.workSeconds),
    appel: m.callSeconds >= 60 ? dureeBas(m.callSeconds) : '',
    main: m.manual >= 60 ? dureeBas(m.manual) : '',
    perdu,
    // Nothing lost is no loss: written plainly, not in the loss colour.
    sansPerte: m.lostSeconds < 60,
    // Under "Sur quoi" when no app has a minute.
    sansApps: m.lanes.some((l) => l.minutes > 0) ? '' : aujourdhui ? tr('Your apps show here from your first counted minute.') : tr('No app counted that day on this PC.'),
    absent: absent >= 60 ? dureeBas(absent) : '',
    sansDetail: m.undetailed > 0 ? ligneSansDetail(m) : '',
    ventes: m.salesCount > 0 ? trCle('%lld sales noted', m.salesCount) : '',
    encaisse: m.cash > 0 ? tr('%@ cashed in', tr('€%@', euros(m.cash))) : argentInconnu ? '' : tr('Nothing cashed in'),
  };
}

// The replay: from the first work to the end of the model (now today, else the last work,
// else 20:00); a fall tone at each fall's start, two tones at each red screen.
export function planRelecture(m) {
  if (m.first === null) return null;
  const debut = m.first;
  const fin = m.now ?? m.last ?? m.day0 + 20 * 3600;
  if (!(fin > debut)) return null;
  const ms = (t) => ((t - debut) / (fin - debut)) * DUREE_RELECTURE_MS;
  const dans = (t) => t >= debut && t <= fin;
  const sons = [
    ...m.falls.filter((f) => dans(f.start)).map((f) => ({ ms: ms(f.start), genre: 'chute' })),
    ...m.reds.filter(dans).map((t) => ({ ms: ms(t), genre: 'rouge' })),
  ].sort((a, b) => a.ms - b.ms);
  return { debut, fin, sons };
}

// Where the head stands after `ecoule` ms (null once it has gone, 700 ms after the end).
export function positionTete(plan, ecoule) {
  if (ecoule > DUREE_RELECTURE_MS + FIN_TETE_MS) return null;
  return plan.debut + (plan.fin - plan.debut) * Math.min(1, ecoule / DUREE_RELECTURE_MS);
}

// The tones of the replay (WebAudio square waves).
export const TONS = {
  chute: [{ frequence: 150, duree: 0.28, gain: 0.07, apres: 0 }],
  rouge: [{ frequence: 880, duree: 0.12, gain: 0.05, apres: 0 }, { frequence: 660, duree: 0.16, gain: 0.05, apres: 0.12 }],
};

export function jouerTon(contexte, genre) {
  if (!contexte) return;
  const t0 = contexte.currentTime;
  for (const ton of TONS[genre] ?? []) {
    const osc = contexte.createOscillator();
    const gain = contexte.createGain();
    osc.type = 'square';
    osc.frequency.value = ton.frequence;
    gain.gain.value = ton.gain;
    osc.connect(gain).connect(contexte.destination);
    osc.start(t0 + ton.apres);
    osc.stop(t0 + ton.apres + ton.duree);
  }
}

export const estJourDeTravail = (cle, joursTravail) => joursTravail.includes(dateDeCle(cle).getDay());
