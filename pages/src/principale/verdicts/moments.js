// The moments of the main page (one at a time, above the frame): the update
// video, the start of a season, and the truths of the first evening and of the
// week. `choisirMoment` decides; the reads come from `lectures` so tests drive them.
import { hhmm, isole } from '../../shared/formats.js';
import { cleDuJour, dateDeCle, jourAvant, lundiDeLaSemaine } from '../../shared/jours.js';
import { nombreOu, texteOu, liste } from '../logique/progression/textes.js';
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

// ---------- the texts of the truth overlay (English keys of the translation table) ----------

const deux = (n) => String(n).padStart(2, '0');
// French "16 h 36", English "16:36".
export const heureHM = (t, francais) => hhmm(new Date(t * 1000), undefined, francais);

// Durations: the French format in French, the English one otherwise.
export function dureeDeLangue(secondes, francais) {
  const m = Math.round(Math.max(0, secondes) / 60);
  if (m < 60) return `${m}\u00a0min`;
  return francais ? `${Math.floor(m / 60)}\u00a0h\u00a0${deux(m % 60)}` : `${Math.floor(m / 60)}h\u00a0${deux(m % 60)}`;
}

// { tete, bureau, sousBureau, ligneBureau, compte, ligneCompte, reste, parts, titreAction, action, carte }
export function textesVerite(m, { tr, francais = true, aClan = true, date = '' }) {
  const r = m.resume;
  const d = (s) => dureeDeLangue(s, francais);
  const semaine = m.genre === 'semaine';
  const premier = r.premier !== null ? heureHM(r.premier, francais) : '';
  const dernier = r.dernier !== null ? heureHM(r.dernier, francais) : '';
  const resteMin = Math.round(r.bureau / 60) - Math.round(r.compte / 60);
  let ligneCompte = semaine ? tr('Out of %@ of days this week. ', d(r.bureau)) : tr('Out of a %@ day, from %@ to %@. ', d(r.bureau), premier, dernier);
  ligneCompte += tr('Where the rest went is just below.');
  if (semaine && typeof m.avant === 'number') ligneCompte += tr(' Week before, same days: %@ counted.', d(m.avant));
  if (aClan) ligneCompte += tr(' Your clan sees the same figure.');
  const nomPart = (p) => (p.genre === 'site' ? p.nom : p.genre === 'absent' ? tr('In a session, hands off the keys') : p.genre === 'autres' ? tr('Other distractions') : tr('Outside sessions (not tracked)'));
  const c = r.cause;
  let action;
  if (c?.genre === 'site') action = semaine ? tr('Next week: keep %@ closed while you work. It took %@ this week.', isole(c.nom), d(c.secondes)) : tr('Tomorrow: keep %@ closed while you work. It took %@ today.', isole(c.nom), d(c.secondes));
  else if (c?.genre === 'autres') action = semaine ? tr('Next week: no distracting site before your first break. They took %@.', d(c.secondes)) : tr('Tomorrow: no distracting site before your first break. They took %@.', d(c.secondes));
  else if (c?.genre === 'rouges') action = semaine ? tr('Next week: press Pause when you get up. %@ red screens this week.', c.nombre) : tr('Tomorrow: press Pause when you get up. %@ red screens today.', c.nombre);
  else action = semaine ? tr('Next week: beat %@ counted.', d(r.compte)) : tr('Tomorrow %@: beat %@ counted.', premier, d(r.compte));
  if (!aClan) action += semaine ? tr(' Your double starts from this week.') : tr(' Your double starts from %@.', d(r.compte));
  return {
    tete: semaine ? tr('Your week · %@', date) : tr('Your first day · %@', date),
    bureau: d(r.bureau),
    sousBureau: semaine ? tr('of days this week, first to last session') : tr('of day, first to last session'),
    ligneBureau: semaine ? tr('Added up day by day, including time away from the screen.') : tr('From %@ to %@, including time away from the screen.', premier, dernier),
    compte: d(r.compte),
    ligneCompte,
    reste: tr('The rest · %@', d(resteMin * 60)),
    parts: r.parts.map((p) => ({ nom: nomPart(p), temps: d(p.minutes * 60), perdu: p.perdu === true })),
    titreAction: semaine ? tr('NEXT WEEK') : tr('FOR TOMORROW'),
    action,
    carte: {
      quand: semaine ? tr('Week · %@', date) : tr('First day · %@', date),
      plage: semaine ? tr('DAYS, FIRST TO LAST SESSION') : tr('DAY, %@ TO %@', premier, dernier),
      pasCompte: tr('%@ Kavro didn’t count.', d(resteMin * 60)),
    },
  };
}
