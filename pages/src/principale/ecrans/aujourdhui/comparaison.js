// The solo comparison card (no clan): this week so far against last week at the
// same moment, and the best day.
import { dureeBas as duree } from '../../../shared/formats.js';
import { tr } from '../../../shared/traduction.js';

const nombre = (v) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);

// The solo record from the 30-day player read: { jours: {day → s}, meilleure: {date, sec}, derniere }.
export function recordSeul(d) {
  const jours = {};
  for (const j of Array.isArray(d?.days) ? d.days : []) {
    if (j && typeof j.date === 'string') jours[j.date] = nombre(j.realSeconds ?? j.seconds);
  }
  const b = d?.records?.bestDay;
  const meilleure = b && typeof b.date === 'string' && typeof b.seconds === 'number' ? { date: b.date, sec: b.seconds } : null;
  const derniere = d?.week?.lastWeekSameTimeSeconds;
  return { jours, meilleure, derniere: typeof derniere === 'number' ? derniere : null };
}

// The largest day of the record; the earlier date wins a tie.
export function meilleurJour(seul) {
  let m = seul.meilleure ? { ...seul.meilleure } : null;
  for (const [date, sec] of Object.entries(seul.jours)) {
    if (!m || sec > m.sec || (sec === m.sec && date < m.date)) m = { date, sec };
  }
  return m;
}

export function carteComparaison(seul, { aujourdhuiSec, aujourdhui, lundi }) {
  const passes = Object.entries(seul.jours).filter(([d]) => d >= lundi && d < aujourdhui).reduce((t, [, s]) => t + s, 0);
  const semaine = passes + Math.max(0, aujourdhuiSec);
  const derniere = seul.derniere;
  let grand;
  let ligne;
  let signe = 0;
  if (derniere === null) {
    grand = duree(semaine);
    ligne = tr('this week. It’s your first week on Kavro: from Monday, it’s the one to beat.');
  } else if (Math.abs(semaine - derniere) < 60) {
    grand = tr('EVEN');
    ligne = tr('with last week at the same moment.');
  } else {
    signe = semaine > derniere ? 1 : -1;
    grand = `${signe > 0 ? '+' : '−'}${duree(Math.abs(semaine - derniere))}`;
    ligne = signe > 0 ? tr('ahead of last week at the same moment.') : tr('behind last week at the same moment.');
  }
  const echelle = Math.max(semaine, derniere ?? 0, 1);
  const record = meilleurJour(seul);
  const meilleure = Math.max(record?.sec ?? 0, Math.max(0, aujourdhuiSec));
  return {
    grand, ligne, signe,
    semaine, derniere,
    barres: { semaine: semaine / echelle, derniere: (derniere ?? 0) / echelle },
    meilleure: meilleure > 0 ? duree(meilleure) : tr('TO COME'),
    meilleureDate: meilleure > 0 ? (aujourdhuiSec >= (record?.sec ?? 0) && aujourdhuiSec > 0 ? aujourdhui : record?.date ?? null) : null,
  };
}
