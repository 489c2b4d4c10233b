// The moments of the main page (one at a time, above the frame): the update
// video, the start of a season, and the truths of the first evening and of the
// week. `choisirMoment` decides; the reads come from `lectures` so tests drive them.
import { cleDuJour, dateDeCle, jourAvant, lundiDeLaSemaine } from '../../shared/jours.js';
import { nombreOu, texteOu, liste } from '../ecrans/progression/textes.js';
import { partsDuJour, additionner, resumeBureau } from './bureau.js';

export const VIDEO_VUE = 3;

// The season moment from api/game/season's `season`: null (nothing), { marquer } (mark only) or the moment.
export function momentSaison(saison, saisonVue, tr = (t, ...a) => t.replace('%lld', a[0])) {
  if (!saison || typeof saison !== 'object' || typeof saison.number !== 'number') return null;
  if (nombreOu(saisonVue, 0) >= saison.number) return null;
  if (nombreOu(saison.week, 1) > 1) return { marquer: saison.number };
  const nom = texteOu(saison.name?.fr ?? saison.name?.en ?? saison.name, '');
  return {
    genre: 'saison',
    numero: saison.number,
    nom: !nom || nom === `Season ${saison.number}` ? tr('Season %lld', saison.number) : nom,
    debut: texteOu(saison.start), fin: texteOu(saison.end), semaines: nombreOu(saison.weeks, 13),
  };
}

// The previous season of the clan from api/clan/seasons: podium, the user's place, records.
export function saisonPrecedente(reponse, numero) {
  const saisons = liste(reponse?.seasons ?? reponse);
  const s = saisons.find((x) => x?.number === numero - 1);
  if (!s) return null;
  const podium = liste(s.podium).filter((p) => nombreOu(p.rank, 0) >= 1 && nombreOu(p.rank, 0) <= 3)
    .map((p) => ({ rang: p.rank, nom: texteOu(p.name), secondes: nombreOu(p.realSeconds, nombreOu(p.seconds, 0)) }))
    .sort((a, b) => a.rang - b.rang);
  const moi = s.me && typeof s.me === 'object' ? { rang: nombreOu(s.me.rank, 0), de: nombreOu(s.me.of, 0), secondes: nombreOu(s.me.realSeconds, nombreOu(s.me.seconds, 0)) } : null;
  const r = s.records && typeof s.records === 'object' ? s.records : {};
  return {
    numero: s.number, nom: texteOu(s.name?.fr ?? s.name, ''), podium, moi,
    semaine: r.bestWeek ? { nom: texteOu(r.bestWeek.name), secondes: nombreOu(r.bestWeek.seconds, 0) } : null,
    flamme: r.longestFlame ? { nom: texteOu(r.longestFlame.name), jours: nombreOu(r.longestFlame.days, 0) } : null,
  };
}

// Whether the truth of the evening or of the week is due: { genre: 'soir' | 'semaine', date, lundi } or null.
export function veriteDue({ maintenant, enSession, premierJour, semaineVue }) {
  if (enSession || maintenant.getHours() < 20) return null;
  const aujourdhui = cleDuJour(maintenant);
  if (!premierJour) return { genre: 'soir', date: aujourdhui };
  const lundi = lundiDeLaSemaine(maintenant);
  if (maintenant.getDay() === 0 && premierJour !== aujourdhui && semaineVue !== lundi) return { genre: 'semaine', date: aujourdhui, lundi };
  return null;
}

// The update video plays when no session runs and nothing else is going on.
export const videoPossible = (statut) => !!statut && statut.sessionEnCours !== true && statut.statut === 'NO SESSION' && statut.enReunion !== true;

// lectures: { pref(nom, defaut), ecrirePref(nom, valeur), statut(), version, saisonDeJeu(today),
// saisonsDuClan(numero), jourJoueur(date), pausesDuJour(date), comptesSemaineAvant(lundi), clan }
export async function choisirMoment(l, maintenant = new Date()) {
  const edition = nombreOu(await l.pref('videoMajEdition', 0), 0);
  if (edition < VIDEO_VUE) {
    if (videoPossible(l.statut())) return { genre: 'maj' };
  }
  const jeu = await l.saisonDeJeu(cleDuJour(maintenant));
  const saison = momentSaison(jeu, await l.pref('saisonVue', 0), l.tr);
  if (saison?.marquer) await l.ecrirePref('saisonVue', saison.marquer);
  else if (saison) {
    const precedente = saison.numero > 1 && l.clan ? saisonPrecedente(await l.saisonsDuClan(), saison.numero) : null;
    return { ...saison, clan: l.clan ?? null, precedente };
  }
  const due = veriteDue({
    maintenant, enSession: l.statut()?.sessionEnCours === true,
    premierJour: await l.pref('veritePremierJour', ''), semaineVue: await l.pref('veriteSemaine', ''),
  });
  if (!due) return null;
  if (due.genre === 'soir') {
    const [jour, pauses] = await Promise.all([l.jourJoueur(due.date), l.pausesDuJour(due.date)]);
    const resume = resumeBureau(partsDuJour(jour, secondesDePauses(pauses)));
    return resume ? { genre: 'soir', date: due.date, resume } : null;
  }
  const dates = Array.from({ length: 7 }, (_, i) => jourAvant(6 - i, dateDeCle(due.date)));
  const jours = await Promise.all(dates.map(async (d) => partsDuJour(await l.jourJoueur(d), secondesDePauses(await l.pausesDuJour(d)))));
  const resume = resumeBureau(additionner(jours));
  if (!resume) return null;
  return { genre: 'semaine', date: due.date, lundi: due.lundi, du: dates[0], au: dates[6], resume, avant: await l.comptesSemaineAvant?.(dates[0]) ?? null };
}

// `pauses_du_jour` replies a list of pauses ({start, end} or {seconds}) or a number of seconds.
export function secondesDePauses(v) {
  if (typeof v === 'number') return Math.max(0, v);
  return liste(v).reduce((t, p) => t + Math.max(0, nombreOu(p?.seconds, nombreOu(p?.end, 0) - nombreOu(p?.start, 0))), 0);
}

// What closing a moment records.
export function marqueDeFermeture(m, version) {
  if (m.genre === 'maj') return [['videoMajEdition', VIDEO_VUE], ['derniereVersionVue', version]];
  if (m.genre === 'saison') return [['saisonVue', m.numero]];
  if (m.genre === 'soir') return [['veritePremierJour', m.date]];
  if (m.genre === 'semaine') return [['veriteSemaine', m.lundi]];
  return [];
}
