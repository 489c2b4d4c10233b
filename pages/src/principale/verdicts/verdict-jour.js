// The day verdict: api/verdict {date} turned into the overlay's model and its
// judging sentences. Pure: the day, the profile and the trophy list are given.
import { NBSP, dureeBas, dureeProche, heuresDuServeur, minutesTexte, ordinal, isole } from '../../shared/formats.js';
import { secondesComparees } from './toi-contre-toi.js';
import { jourAvant, dateDeCle } from '../../shared/jours.js';
import { nombreOu, texteOu, liste, s, euros, heuresOuMinutes, heuresEtMinutes } from '../logique/progression/textes.js';
import { cadreDuNiveau, cadreOuvertAu, prochainCadre } from '../logique/progression/niveaux.js';
import { tr, trCle, francais, languePage } from '../../shared/traduction.js';
import { semaineGagnee, tient } from '../logique/progression/regle-semaine.js';
import { compteVentes, motDeVente } from '../ecrans/aujourdhui/argent.js';

// "<n> min" (at least 1, rounded up) below an hour, else hours and minutes.
export function ecartTexte(secondes) {
  const v = Math.abs(secondes);
  if (v < 3600) return `${Math.max(1, Math.ceil(v / 60))}${NBSP}min`;
  return minutesTexte(Math.round(v / 60));
}

// The gap line, on the seconds rounded to the minute.
export function ligneEcart(secondes, objectif, presque) {
  const arrondi = Math.round(nombreOu(secondes, 0) / 60) * 60;
  const d = arrondi - objectif;
  if (d === 0) return tr('Right on your goal.');
  if (d > 0) return tr('%@ more than your goal.', ecartTexte(d));
  return tr('You were %@ short.', ecartTexte(d)) + (presque ? ' ' + tr('Your streak holds.') : '');
}

const ordinalSemaine = (n) => ordinal(n, undefined, true);

// The series sentence from the week's days [{date, travail, etat: "w" | "q" | ""}] (a "**" marks bold).
export function phraseSerie(jours, serie, aujourdhui) {
  const travail = jours.filter((j) => j.travail);
  const tenu = (j) => tient(j.etat);
  if (travail.length && travail.every(tenu)) return tr('**Streak week held.**');
  if (travail.some((j) => j.date < aujourdhui && !tenu(j))) return tr('One day missed this week: **the streak starts again on Monday.**');
  const n = travail.filter((j) => j.date >= aujourdhui && !tenu(j)).length;
  return trCle('**%lld more days** for a %@ streak week.', n, ordinalSemaine(nombreOu(serie, 0) + 1));
}

// The lost line. Amounts count only from 60 s of lost time; yesterday's figures only
// when yesterday had lost time or at least 60 s of work.
export function lignePerdu({ secondes, eur, hier, hierEur, hierTravail }) {
  const sec = nombreOu(secondes, 0);
  const e = sec >= 60 ? nombreOu(eur, 0) : 0;
  const premiere = sec >= 60
    ? (e > 0 ? trCle('%@ lost today, that is %@ at your rate.', Math.floor(sec / 60), dureeBas(sec), tr('€%@', euros(e))) : trCle('%@ lost today.', Math.floor(sec / 60), dureeBas(sec)))
    : tr('Nothing lost today.');
  const hierSec = nombreOu(hier, 0);
  const hierCompte = hier !== null && hier !== undefined && (hierSec > 0 || nombreOu(hierTravail, 0) >= 60);
  if (!hierCompte) return premiere;
  if (sec < 60 && hierSec < 60) return tr('Nothing lost, neither today nor yesterday.');
  const he = hierSec >= 60 ? nombreOu(hierEur, 0) : 0;
  let t = `${premiere} ${tr('Yesterday: %@, that is %@.', dureeBas(hierSec), tr('€%@', euros(he)))} `;
  if (e === he) t += tr('As much as yesterday.');
  else if (e < he) t += tr('You threw away %@ less than yesterday.', tr('€%@', euros(he - e)));
  else t += tr('You threw away %@ more than yesterday.', tr('€%@', euros(e - he)));
  return t;
}

// The records of the day: [{titre, texte}] and the badge. The gap to the average is the one
// "Toi contre toi" shows beside it (the counted time less what was noted by hand); a day record
// is not called when a better day is shown beside it (meilleurAvant: the best day before this one).
export function recordsDuJour(raw, secondes, { meilleurAvant = 0 } = {}) {
  const sortie = [];
  const rec = raw.record && typeof raw.record === 'object' ? raw.record : {};
  const jour = rec.day && typeof rec.day === 'object' ? rec.day : null;
  const jourSec = nombreOu(jour?.seconds, -1e9);
  if (jour && Math.abs(jourSec - secondes) <= 60 && nombreOu(jour.previous, 0) < jourSec && jourSec >= nombreOu(meilleurAvant, 0)) {
    sortie.push({ cle: 'jour', titre: tr('New record'), texte: tr('New record: %@', heuresEtMinutes(jour.seconds)) + (jour.previous > 0 ? ' · ' + tr('the old one was %@', heuresEtMinutes(jour.previous)) : '') });
  }
  const semaine = rec.week && typeof rec.week === 'object' ? rec.week : null;
  if (semaine && nombreOu(semaine.seconds, 0) > 0) sortie.push({ cle: 'semaine', titre: tr('Week record'), texte: tr('Week record: %@', heuresEtMinutes(semaine.seconds)) });
  const moy = raw.aboveAverage && typeof raw.aboveAverage === 'object' ? raw.aboveAverage : null;
  const moyenne = nombreOu(moy?.averageSeconds, 0);
  const compare = secondesComparees(secondes, raw.manualSeconds);
  if (moy && moyenne > 0 && compare - moyenne >= 60) {
    const points = nombreOu(moy.points, 0);
    sortie.push({ cle: 'moyenne', titre: tr('Better than your average'), texte: tr('Better than your average: +%@ above your last 4 weeks (%@)', dureeProche(compare - moyenne), heuresEtMinutes(moyenne)) + (points > 0 ? tr(', +%@ points', points) : '') });
  }
  const badge = !sortie.length ? '' : (sortie[0].cle === 'jour' ? `★ ${tr('New record')}` : `↗ ${sortie[0].titre}`) + (sortie.length > 1 ? ` +${sortie.length - 1}` : '');
  return { liste: sortie, badge };
}

const RARETES = ['mythique', 'légendaire', 'épique', 'rare', 'commun'];
const CODES_RARETE = { mythic: 'mythique', legendary: 'légendaire', epic: 'épique', rare: 'rare', common: 'commun', mythique: 'mythique', legendaire: 'légendaire', 'légendaire': 'légendaire', epique: 'épique', 'épique': 'épique', commun: 'commun' };
export const rareteFr = (r) => CODES_RARETE[String(r ?? '').toLowerCase()] ?? 'commun';
// The tier's name in the page's language.
const NOMS_RARETE = { mythique: 'mythic', légendaire: 'legendary', épique: 'epic', rare: 'rare', commun: 'common' };
export const nomRarete = (r) => tr(NOMS_RARETE[rareteFr(r)]);
// A tier as a label ("Epic", "Épique"), never its code; "" without one.
export function nomDeRarete(r) {
  if (r === null || r === undefined || r === '') return '';
  const f = nomRarete(r);
  return f[0].toUpperCase() + f.slice(1);
}

// "0,4 % des joueurs l'ont" (one decimal and a comma below 1), else rounded; without it "Personne ne l'a encore".
export function phrasePossede(pourcent) {
  if (typeof pourcent !== 'number' || !Number.isFinite(pourcent)) return tr('Nobody has it yet.');
  const p = pourcent < 1 ? pourcent.toFixed(1) : String(Math.round(pourcent));
  return tr('%@ of players have it.', francais ? `${p.replace('.', ',')}${NBSP}%` : `${p}%`);
}

// The trophy card: a trophy earned on the day (the rarest), else the nearest one in progress.
export function carteTrophee(trophees, date, { total = null, gagnes = null } = {}) {
  const tous = liste(trophees).filter((t) => t && typeof t === 'object');
  const duJour = tous.filter((t) => t.earned && String(t.earnedAt ?? '').slice(0, 10) === date)
    .sort((a, b) => RARETES.indexOf(rareteFr(a.rarity)) - RARETES.indexOf(rareteFr(b.rarity)));
  const nombreGagnes = nombreOu(gagnes, tous.filter((t) => t.earned).length);
  const totalTexte = nombreOu(total, 76);
  const possede = (t) => phrasePossede(t.ownedPercent);
  if (duJour.length) {
    const t = duJour[0];
    return { genre: 'gagne', id: t.id, nom: nomTrophee(t), titre: tr('Trophy won · %@', nomRarete(t.rarity)),
      texte: `${possede(t)} ${tr('Your %@ of %@.', ordinal(nombreGagnes), totalTexte)}` };
  }
  let proche = null;
  for (const t of tous) {
    if (t.earned || t.secret) continue;
    const p = progresDe(t);
    if (p > 0 && p < 1 && (!proche || p > proche.p)) proche = { t, p };
  }
  if (!proche) return null;
  const t = proche.t;
  const progres = heuresDuServeur(t.progress?.[languePage] ?? t.progress?.fr ?? '');
  return { genre: 'proche', id: t.id, nom: nomTrophee(t), titre: tr('Nearest trophy · %@', nomRarete(t.rarity)), progres, part: proche.p, texte: possede(t) };
}

export const nomTrophee = (t) => String(t?.[languePage] ?? t?.fr ?? t?.en ?? t?.id ?? '').toUpperCase();
export function progresDe(t) {
  const v = nombreOu(t?.progress?.value, 0);
  const c = nombreOu(t?.progress?.target, 0);
  return c > 0 ? v / c : 0;
}

// The week pips of the verdict: 7 marks, "w" won, "q" nearly, else "".
export function pipsDe(jours) {
  return Array.from({ length: 7 }, (_, i) => {
    const j = liste(jours)[i];
    const v = typeof j === 'string' ? j : j?.state ?? j?.etat ?? '';
    return v === 'w' || v === 'q' ? v : '';
  });
}

// The model. ctx: { joursTravail (0 = Sunday…), trophees (api/trophies list), totalTrophees, gagnesTrophees }.
export function modeleVerdict(raw, ctx = {}) {
  if (!raw || typeof raw !== 'object' || typeof raw.won !== 'boolean') return null;
  const date = texteOu(raw.date, '');
  const secondes = Math.max(0, nombreOu(raw.seconds, 0));
  const objectifSec = nombreOu(raw.goalSeconds, 28800);
  const jourOff = raw.workDay === false;
  const presque = typeof raw.nearly === 'boolean' ? raw.nearly : !raw.won && !jourOff && secondes >= 0.9 * objectifSec;
  const semaine = raw.week && typeof raw.week === 'object' ? raw.week : {};
  const pips = pipsDe(semaine.days);
  const serie = nombreOu(semaine.streakWeeks, 0);
  const lundi = date ? jourAvant((dateDeCle(date).getDay() + 6) % 7, dateDeCle(date)) : '';
  const joursTravail = ctx.joursTravail ?? [1, 2, 3, 4, 5];
  const joursSemaine = pips.map((etat, i) => {
    const d = lundi ? jourAvant(-i, dateDeCle(lundi)) : '';
    return { date: d, etat, travail: d ? joursTravail.includes(dateDeCle(d).getDay()) : i < 5 };
  });
  const perdu = raw.lost && typeof raw.lost === 'object' ? raw.lost : {};
  const clan = raw.clan && typeof raw.clan === 'object' ? raw.clan : null;
  const demain = raw.tomorrow && typeof raw.tomorrow === 'object' ? raw.tomorrow : {};
  const argent = raw.money && typeof raw.money === 'object' ? raw.money : null;
  const debloques = liste(raw.trophiesUnlocked).map((x) => (typeof x === 'string' ? x : x?.id));
  const trophee = debloques.map((id) => liste(ctx.trophees).find((t) => t?.id === id)).find(Boolean) ?? null;
  return {
    date, gagne: raw.won, secondes, fait: heuresEtMinutes(secondes), objectifSec, objectif: heuresOuMinutes(objectifSec),
    presque, jourOff,
    ecart: ligneEcart(secondes, objectifSec, presque),
    phraseSerie: phraseSerie(joursSemaine, serie, date),
    appel: nombreOu(raw.callSeconds, 0),
    gagnees: nombreOu(semaine.wonDays, null), cible: nombreOu(semaine.targetDays, 5), pips, serie, joursSemaine,
    perdu: nombreOu(perdu.seconds, 0), perduE: nombreOu(perdu.eur, 0), hier: perdu.yesterdaySeconds ?? null, hierE: nombreOu(perdu.yesterdayEur, 0),
    lignePerdu: lignePerdu({ secondes: perdu.seconds, eur: perdu.eur, hier: perdu.yesterdaySeconds, hierEur: perdu.yesterdayEur, hierTravail: raw.yesterday?.seconds }),
    clan: clan ? {
      nom: texteOu(clan.name), rang: nombreOu(clan.rank, 0), de: nombreOu(clan.of, 0),
      boss: clan.boss === true, brokie: clan.brokie === true,
      bossSaison: clan.seasonBoss && typeof clan.seasonBoss === 'object' ? { nom: texteOu(clan.seasonBoss.name), secondes: nombreOu(clan.seasonBoss.seconds, 0) } : null,
    } : null,
    trophee,
    demain: { heures: nombreOu(demain.hoursGoal, 8), appels: nombreOu(demain.callGoalHours, 0), sprint: texteOu(demain.sprintAt, '') },
    argent: argent ? { eur: nombreOu(argent.eur, 0), unites: nombreOu(argent.units, 0), mot: texteOu(argent.word) } : null,
    mainSec: nombreOu(raw.manualSeconds, 0),
    records: recordsDuJour(raw, secondes),
    rouges: nombreOu(raw.redScreens, 0),
  };
}

// Tomorrow's cash line: the sales counted with the user's sale word, as the QG counts them (the
// reply's own word is French whatever the page's language), then the euros cashed in.
export function ligneArgentDuVerdict(argent, profil) {
  const encaisse = tr('%@ cashed in', tr('€%@', euros(argent.eur)));
  return argent.unites > 0 ? `${compteVentes(argent.unites, motDeVente(profil))}, ${encaisse}` : encaisse;
}

// "comptées par Kavro, dont <d> notée(s) à la main" (with the flag manualTime), else "…, sans rien noter".
export function ligneCompte(mainSec, avecMain) {
  if (avecMain && mainSec >= 60) return mainSec >= 7200 ? tr('counted by Kavro, %@ of them noted by hand', dureeBas(mainSec)) : tr('counted by Kavro, %@ of it noted by hand', dureeBas(mainSec));
  return tr('counted by Kavro, nothing noted');
}

// The week strip of the won cards: "L M M J V S D", each day today, won, nearly, lost (a past work day not won) or nothing.
export function bandeSemaine(m, aujourdhui) {
  return m.joursSemaine.map((j, i) => ({
    lettre: tr('M T W T F S S').split(' ')[i],
    etat: j.date === aujourdhui ? (j.etat === 'w' || m.gagne ? 'w-t' : 't') : j.etat === 'w' ? 'w' : j.etat === 'q' ? 'q'
      : j.travail && j.date < aujourdhui ? 'p' : '',
  }));
}

// "<n> journée(s) gagnée(s)" (and the nearly won ones) and the week's target clause.
export function ligneSemaineGagnees(m, aujourdhui) {
  const gagnees = m.gagnees ?? m.joursSemaine.filter((j) => j.date !== aujourdhui && j.etat === 'w').length + (m.gagne ? 1 : 0);
  const presque = m.joursSemaine.filter((j) => j.date !== aujourdhui && j.etat === 'q').length + (!m.gagne && m.presque ? 1 : 0);
  const tenues = gagnees + presque;
  let t = trCle('%lld days won', gagnees);
  if (presque > 0) t += tr(' and %@ nearly', presque);
  if (m.cible > 0) {
    const e = (n) => (francais ? `${n}e` : ordinal(n));
    if (semaineGagnee(tenues, m.cible)) t += tr(', week won: the %@ in a row', e(Math.max(1, m.serie)));
    else t += tr(', %@ more by Sunday to win the week, your %@ in a row', m.cible - tenues, e(m.serie + 1));
  }
  return t;
}

// The level card of the won cards: "Niveau <n+1> dans <time>", the bar's colour, the frame line.
export function carteNiveau(niveau, secondesAvant, { escouades = true } = {}) {
  if (typeof niveau !== 'number' || niveau <= 0) return null;
  const ouvre = cadreOuvertAu(niveau + 1);
  const prochain = prochainCadre(niveau);
  let ligne = '';
  if (ouvre && escouades && niveau + 1 === 10) ligne = tr('At %@: %@ frame, and you start your squad in the lobby.', niveau + 1, isole(ouvre.nom));
  else if (ouvre) ligne = tr('At %@, your photo takes the %@ frame.', niveau + 1, isole(ouvre.nom));
  else if (prochain) ligne = tr('Next frame: %@, at level %@.', isole(prochain.nom), prochain.niveau);
  return {
    titre: tr('Level %@ in %@', niveau + 1, dureeBas(Math.max(60, nombreOu(secondesAvant, 0)))),
    couleur: (ouvre ?? cadreDuNiveau(niveau)).couleur,
    ligne,
  };
}
