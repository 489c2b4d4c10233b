// The falls of the day verdict: lost spans merged into falls, the fall of the
// day, and the pattern of falls over the recent days. Times are Unix seconds.
import { dureeBas, heureRonde, hhmm } from '../../shared/formats.js';
import { nomDeMarque } from '../../shared/marques.js';
import { segments } from '../logique/toasts.js';
import { nombreOu, liste } from '../logique/progression/textes.js';
import { tr, francais } from '../../shared/traduction.js';

// Spans starting before `jusqua` (cut at it), sorted; consecutive spans on the same place
// less than 300 s apart form one fall, whose length is the time of its spans.
export function chutesDuJour(spans, jusqua = Infinity) {
  const tries = liste(spans)
    .filter((x) => typeof x === 'object' && nombreOu(x.start, Infinity) < jusqua)
    .map((x) => ({ start: x.start, end: Math.min(nombreOu(x.end, x.start), jusqua), place: x.place ?? null }))
    .filter((x) => x.end > x.start)
    .sort((a, b) => a.start - b.start);
  const chutes = [];
  for (const x of tries) {
    const d = chutes[chutes.length - 1];
    if (d && d.place === x.place && x.start - d.end < 300) {
      d.end = Math.max(d.end, x.end);
      d.secondes += x.end - x.start;
    } else {
      chutes.push({ start: x.start, end: x.end, place: x.place, secondes: x.end - x.start });
    }
  }
  return chutes;
}

// The longest fall, from 60 s on.
export function chuteDuJour(chutes) {
  let c = null;
  for (const x of chutes) if (x.secondes >= 60 && (!c || x.secondes > c.secondes)) c = x;
  return c;
}

// "Elle a basculé à <b>10h00</b> : YouTube, <b>16 min</b> perdues." as text segments.
export function ligneChute(c) {
  if (!c) return null;
  const d = new Date(c.start * 1000);
  return segments(tr('It tipped over at <b>{h}</b>: {site}, <b>{d}</b> lost.'), {
    h: hhmm(d), site: nomDeMarque(c.place ?? tr('Lost time')), d: dureeBas(c.secondes),
  });
}

// The pattern line over recent days [{secondes, objectif, travail, spans}]: at least 7 days
// with 60 s of work and a goal; the falls of those below the goal on work days; with at
// least 3, grouped by start hour and place; the largest group (earliest first fall on a tie) of 3 or more.
export function ligneMotif(jours) {
  const valables = liste(jours).filter((j) => nombreOu(j.secondes, 0) >= 60 && nombreOu(j.objectif, 0) > 0);
  if (valables.length < 7) return null;
  const chutes = valables.filter((j) => j.travail && j.secondes < j.objectif)
    .flatMap((j) => chutesDuJour(j.spans).filter((c) => c.secondes >= 60));
  if (chutes.length < 3) return null;
  const groupes = new Map();
  for (const c of chutes) {
    const cle = `${new Date(c.start * 1000).getHours()}|${c.place ?? ''}`;
    const g = groupes.get(cle) ?? { heure: new Date(c.start * 1000).getHours(), place: c.place, chutes: [], premier: c.start };
    g.chutes.push(c);
    g.premier = Math.min(g.premier, c.start);
    groupes.set(cle, g);
  }
  let meilleur = null;
  for (const g of groupes.values()) {
    if (!meilleur || g.chutes.length > meilleur.chutes.length || (g.chutes.length === meilleur.chutes.length && g.premier < meilleur.premier)) meilleur = g;
  }
  if (!meilleur || meilleur.chutes.length < 3) return null;
  const n = meilleur.chutes.length;
  const heure = (h) => heureRonde(h);
  const fin = tr('between %@ and %@, on %@.', heure(meilleur.heure), heure(meilleur.heure + 1), nomDeMarque(meilleur.place ?? tr('Lost time')));
  return n === chutes.length ? tr('Your %@ falls: %@', n, fin) : tr('%@ of your %@ falls: %@', n, chutes.length, fin);
}

// A day record of the core as the pattern reads it.
export function jourPourMotif(r, objectif, joursTravail) {
  const secondes = typeof r?.seconds === 'number' ? r.seconds : liste(r?.sessions).reduce((t, x) => t + nombreOu(x.seconds, 0), 0);
  const [a, m, j] = String(r?.date ?? '').split('-').map(Number);
  const jourSemaine = new Date(a, m - 1, j, 12).getDay();
  return { secondes, objectif, travail: joursTravail.includes(jourSemaine), spans: liste(r?.lostSpans) };
}
