// The rival card and the clans' mini-ranking of the week: the user's clan
// compared, per member, with the closest ranked clans.
import { dureeBas, ordinal, isole } from '../../../shared/formats.js';
import { tr, trCle, francais } from '../../../shared/traduction.js';

const minutes = (secondes) => Math.floor(Math.max(0, secondes ?? 0) / 60);
const duree = (m) => dureeBas(m * 60);

// Per member: the server's average, else total ÷ members.
export const parMembre = (l) => (typeof l.moyenne === 'number' ? l.moyenne : l.membres > 0 ? (l.total ?? 0) / l.membres : 0);

// The user's clan: the row marked as the user's, preferring the current clan's id.
export function monClan(lignes, idClan) {
  const miens = lignes.filter((l) => l.mien);
  return miens.find((l) => l.id === idClan) ?? miens[0] ?? lignes.find((l) => l.id === idClan) ?? null;
}

const jusqua = (dimanche) => (dimanche ? tr('tonight %@', heureFin()) : tr('Sunday %@', heureFin()));
const heureFin = () => (francais ? '23 h 59' : '23:59');

// The explanation of a clan outside the ranking (also used under the ranking).
export function explicationHorsClassement({ lignes, mien, rangSaison = null }) {
  const saison = rangSaison ? ` ${tr('%@ of the clans this season.', ordinal(rangSaison))}` : '';
  if (!mien) {
    return [trCle('%lld clans', lignes.length), tr('You don’t have a clan yet.'), tr('Those marked open take you at once, without a code.') + saison];
  }
  if (mien.cache) {
    return [tr('%@ keeps its hours to itself.', isole(mien.nom)), tr('Your clan is listed apart, without a rank, among %@ clans.', lignes.length) + saison];
  }
  const manque = 3 - mien.membres;
  const lignesTexte = [tr('%@ enters the ranking from 3 members.', isole(mien.nom))];
  if (manque > 0) lignesTexte.push(trCle('Your clan has %@: invite %lld players to get in.', manque, mien.membres));
  lignesTexte[lignesTexte.length - 1] += saison;
  return lignesTexte;
}

// The card, or null when the clan has no total this week.
export function carteRivale({ lignes, idClan, dimanche = false, rangSaison = null }) {
  const mien = monClan(lignes, idClan);
  if (!mien || !(mien.total > 0)) return null;
  if (!mien.classe || !mien.rang) {
    return { genre: 'hors', titre: tr('OUT OF THE RANKING'), explication: explicationHorsClassement({ lignes, mien, rangSaison }) };
  }
  const nous = minutes(parMembre(mien));
  const autres = lignes.filter((l) => l.classe && l.rang && l !== mien);
  const dessus = autres.filter((l) => l.rang < mien.rang).sort((a, b) => b.rang - a.rang || parMembre(a) - parMembre(b))[0];
  if (dessus) {
    const eux = minutes(parMembre(dessus));
    return {
      genre: 'rival', titre: tr('RIVAL CLAN'), clan: dessus.nom,
      ligne: tr('%@, one place above', isole(dessus.nom)),
      detail: `${tr('%@ per member against %@ for you', duree(eux), duree(nous))} · ${tr('%@ of the clans', ordinal(mien.rang))}`,
      grand: tr('+%@ / MEMBER', duree(Math.max(0, eux - nous) + 1).toUpperCase()),
      sous: tr('to pass them, before %@', jusqua(dimanche)),
    };
  }
  const titre = tr('%@ of the clans', ordinal(mien.rang)).toUpperCase();
  const dessous = autres.filter((l) => l.rang >= mien.rang).sort((a, b) => parMembre(b) - parMembre(a))[0];
  if (!dessous) {
    return { genre: 'seul', titre, or: mien.rang === 1, ligne: tr('First on Kavro'), detail: tr('%@ per member this week, the only ranked clan', duree(nous)) };
  }
  const eux = minutes(parMembre(dessous));
  if (eux >= nous) {
    return {
      genre: 'egalite', titre, or: mien.rang === 1, clan: dessous.nom,
      ligne: tr('%@, level', isole(dessous.nom)), detail: tr('%@ per member, for you as for them', duree(nous)),
      grand: tr('EVEN'), sous: tr('to the minute, until %@', jusqua(dimanche)),
    };
  }
  return {
    genre: 'avance', titre, or: mien.rang === 1, clan: dessous.nom,
    ligne: tr('%@, one place below', isole(dessous.nom)), detail: tr('%@ per member against %@ for them', duree(nous), duree(eux)),
    grand: tr('+%@ / MEMBER', duree(nous - eux).toUpperCase()), sous: tr('ahead, until %@', jusqua(dimanche)),
  };
}

// Three ranked rows around the user's clan (second when possible) and the line under them.
export function miniClassement({ lignes, idClan }) {
  const classes = lignes.filter((l) => l.classe && l.rang);
  const mien = monClan(classes, idClan);
  const i = mien ? classes.indexOf(mien) : -1;
  if (i < 0) return null;
  const debut = Math.max(0, Math.min(i - 1, classes.length - 3));
  const rangs = classes.slice(debut, debut + 3).map((l) => ({ ...l, parMembre: duree(minutes(parMembre(l))) }));
  const nous = minutes(parMembre(mien));
  let ligne;
  if (classes.length === 1) ligne = tr('First on Kavro, the only ranked clan');
  else if (i > 0) {
    const eux = minutes(parMembre(classes[i - 1]));
    ligne = eux === nous ? tr('Level with %@, to the minute', classes[i - 1].nom) : tr('%@ per member to pass %@', duree(eux - nous + 1), classes[i - 1].nom);
  } else {
    const eux = minutes(parMembre(classes[1]));
    ligne = eux === nous ? tr('Level with %@, to the minute', classes[1].nom) : tr('%@ ahead per member of %@', duree(nous - eux), classes[1].nom);
  }
  return { rangs, ligne };
}
