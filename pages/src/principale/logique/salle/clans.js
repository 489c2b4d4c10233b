// The lobby's clans: the ranking's order and ranks, and the texts of a clan's page.
import { dureeBas as duree, isole } from '../../../shared/formats.js';
import { tr, trCle } from '../../../shared/traduction.js';

const nombre = (v) => (typeof v === 'number' && Number.isFinite(v) ? v : null);

export function ligneDeClan(r) {
  const cache = r.hoursHidden === true || r.totalsPrivate === true;
  return {
    id: String(r.id ?? ''), nom: String(r.name ?? ''), membres: nombre(r.memberCount) ?? 0, enGame: nombre(r.workingNow) ?? 0,
    total: cache ? null : nombre(r.totalRealSeconds) ?? nombre(r.totalCountedSeconds),
    moyenne: cache ? null : nombre(r.averageRealSeconds) ?? nombre(r.averageCountedSeconds),
    rangServeur: nombre(r.rank), rangMembre: nombre(r.memberRank),
    ouvert: r.open === true, mien: r.isMine === true, prive: r.totalsPrivate === true, cache: r.hoursHidden === true,
  };
}

// Ranked clans first (a server member rank when the reply has any, else a total above 0 and
// 3 members at least), then the unranked, then those whose hours are hidden; inside a group
// by server rank, hours per member (descending), name. Ranks: the server's, else shared (1, 1, 3).
export function ordonnerClans(reponse) {
  const lignes = (Array.isArray(reponse) ? reponse : Array.isArray(reponse?.clans) ? reponse.clans : [])
    .filter((r) => r && typeof r === 'object').map(ligneDeClan);
  const avecRangsMembres = lignes.some((l) => l.rangMembre !== null);
  const classe = (l) => (avecRangsMembres ? l.rangMembre !== null : (l.total ?? 0) > 0 && l.membres >= 3);
  const groupe = (l) => (classe(l) ? 0 : l.cache || l.prive ? 2 : 1);
  const tries = lignes.map((l) => ({ ...l, classe: classe(l), groupe: groupe(l) })).sort((a, b) => a.groupe - b.groupe
    || (a.rangServeur ?? Infinity) - (b.rangServeur ?? Infinity)
    || (b.moyenne ?? -1) - (a.moyenne ?? -1)
    || a.nom.localeCompare(b.nom));
  const classes = tries.filter((l) => l.classe);
  return tries.map((l) => {
    if (!l.classe) return { ...l, rang: null };
    if (l.rangServeur !== null) return { ...l, rang: l.rangServeur };
    return { ...l, rang: 1 + classes.filter((x) => (x.moyenne ?? 0) > (l.moyenne ?? 0)).length };
  });
}

// The clans' range: this week from its Monday, or today.
export const bornesDeLaPeriode = (periode, aujourdhui, lundi) => ({ from: periode === 'jour' ? aujourdhui : lundi, to: aujourdhui });

const ETATS = { meeting: 'appel', call: 'appel', break: 'pause', lost: 'perdu', working: 'travail' };

export function membresDeLaPage(v) {
  return (Array.isArray(v?.members) ? v.members : []).filter((m) => m && typeof m === 'object').map((m) => {
    const serie = nombre(m.streakWeeks);
    return {
      code: m.code ?? null, nom: String(m.name ?? ''), moi: m.isMe === true, cache: m.hoursHidden === true,
      secondes: m.hoursHidden === true ? null : nombre(m.periodRealSeconds) ?? nombre(m.seconds) ?? 0,
      serie: serie !== null ? tr('%@ wk', serie) : nombre(m.streakDays) !== null ? tr('%@ d', m.streakDays) : null,
      etat: ETATS[m.liveState] ?? (m.working === true ? 'travail' : 'off'),
      trophee: m.bestTrophy ?? null,
      rouges: m.redScreensHidden === true ? null : nombre(m.redScreensWeek),
      photo: typeof m.photo === 'string' ? m.photo : '', niveau: nombre(m.level),
    };
  });
}

export const phraseNonListes = (n) => (n > 0
  ? trCle('%lld other members chose not to appear in everyone’s ranking.', n)
  : null);

export function phraseAcces(v) {
  if (v?.isMine) return tr('It’s your clan.');
  return v?.open ? tr('Open clan: you enter without a code.') : tr('By invitation or application.');
}

const verbe = (nom) => (/^les\s/i.test(nom) ? 'ont' : 'a');

// The comparison sentence of a clan's page; `periode` reads "cette semaine" or "aujourd'hui".
export function phraseDuClan(v, { periode }) {
  const nom = String(v?.name ?? tr('This clan'));
  const membres = nombre(v?.memberCount) ?? 0;
  if (membres < 3) return tr('%@ has fewer than 3 members: its total stays private. You see its members and who is working right now.', isole(nom));
  if (v?.hoursHidden) return tr('%@ keeps its hours to itself. You see its members and who is working right now.', isole(nom));
  const leurs = nombre(v?.periodSeconds) ?? nombre(v?.weekSeconds);
  const nous = nombre(v?.myClanPeriodSeconds);
  if (v?.isMine || !v?.myClanName || leurs === null || nous === null) return null;
  const parMembre = (s, n) => (n > 0 ? s / n : 0);
  const a = parMembre(leurs, membres);
  const b = parMembre(nous, nombre(v.myClanMemberCount) ?? 1);
  let t;
  if (Math.abs(a - b) < 60) t = tr('%@ and %@ are level %@.', isole(nom), v.myClanName, periode);
  else if (a > b) t = tr('%1$@ is %3$@ ahead of %4$@ %5$@.', isole(nom), verbe(nom), duree(a - b), v.myClanName, periode);
  else t = tr('%1$@ is %3$@ ahead of %4$@ %5$@.', v.myClanName, verbe(v.myClanName), duree(b - a), isole(nom), periode);
  t += ' ' + tr('In yours: %@ per member.', duree(b));
  const semaine = nombre(v.weekSeconds);
  const notreSemaine = nombre(v.myClanWeekSeconds);
  if (periode !== tr('this week') && semaine !== null && notreSemaine !== null) t += ' ' + tr('This week: %@ against %@.', duree(semaine), duree(notreSemaine));
  return t;
}

export function phraseEntree(v) {
  if (v?.isMine || v?.open) return null;
  return v?.hoursHidden
    ? tr('This clan chooses who enters: by invitation from its chief, or with its code. You already see its members.')
    : tr('This clan chooses who enters: by invitation from its chief, or with its code. You already see its members and its hours.');
}
