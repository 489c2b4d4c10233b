// The rival card and the clans' mini-ranking of the week: the user's clan
// compared, per member, with the closest ranked clans.
import { dureeBas, ordinalFr } from '../../../shared/formats.js';

const minutes = (secondes) => Math.floor(Math.max(0, secondes ?? 0) / 60);
const duree = (m) => dureeBas(m * 60);

// Per member: the server's average, else total ÷ members.
export const parMembre = (l) => (typeof l.moyenne === 'number' ? l.moyenne : l.membres > 0 ? (l.total ?? 0) / l.membres : 0);

// The user's clan: the row marked as the user's, preferring the current clan's id.
export function monClan(lignes, idClan) {
  const miens = lignes.filter((l) => l.mien);
  return miens.find((l) => l.id === idClan) ?? miens[0] ?? lignes.find((l) => l.id === idClan) ?? null;
}

const jusqua = (dimanche) => (dimanche ? 'ce soir 23 h 59' : 'dimanche 23 h 59');

// The explanation of a clan outside the ranking (also used under the ranking).
export function explicationHorsClassement({ lignes, mien, rangSaison = null }) {
  const saison = rangSaison ? ` ${ordinalFr(rangSaison)} des clans cette saison.` : '';
  if (!mien) {
    return [`${lignes.length} clans`, 'Tu n\'as pas encore de clan.', 'Ceux marqués ouvert te prennent tout de suite, sans code.' + saison];
  }
  if (mien.cache) {
    return [`${mien.nom} garde ses heures pour lui.`, `Ton clan est listé à part, sans rang, parmi ${lignes.length} clans.${saison}`];
  }
  const manque = 3 - mien.membres;
  const lignesTexte = [`${mien.nom} entre au classement dès 3 membres.`];
  if (manque > 0) lignesTexte.push(`Ton clan en a ${mien.membres} : invite ${manque === 1 ? 'un joueur' : `${manque} joueurs`} pour y entrer.`);
  lignesTexte[lignesTexte.length - 1] += saison;
  return lignesTexte;
}

// The card, or null when the clan has no total this week.
export function carteRivale({ lignes, idClan, dimanche = false, rangSaison = null }) {
  const mien = monClan(lignes, idClan);
  if (!mien || !(mien.total > 0)) return null;
  if (!mien.classe || !mien.rang) {
    return { genre: 'hors', titre: 'HORS CLASSEMENT', explication: explicationHorsClassement({ lignes, mien, rangSaison }) };
  }
  const nous = minutes(parMembre(mien));
  const autres = lignes.filter((l) => l.classe && l.rang && l !== mien);
  const dessus = autres.filter((l) => l.rang < mien.rang).sort((a, b) => b.rang - a.rang || parMembre(a) - parMembre(b))[0];
  if (dessus) {
    const eux = minutes(parMembre(dessus));
    return {
      genre: 'rival', titre: 'CLAN RIVAL', clan: dessus.nom,
      ligne: `${dessus.nom}, une place au-dessus`,
      detail: `${duree(eux)} par membre contre ${duree(nous)} pour vous · ${ordinalFr(mien.rang)} des clans`,
      grand: `+${duree(Math.max(0, eux - nous) + 1).toUpperCase()} / MEMBRE`,
      sous: `pour les passer, avant ${jusqua(dimanche)}`,
    };
  }
  const titre = `${ordinalFr(mien.rang).toUpperCase()} DES CLANS`;
  const dessous = autres.filter((l) => l.rang >= mien.rang).sort((a, b) => parMembre(b) - parMembre(a))[0];
  if (!dessous) {
    return { genre: 'seul', titre, or: mien.rang === 1, ligne: 'Premier de Kavro', detail: `${duree(nous)} par membre cette semaine, seul clan classé` };
  }
  const eux = minutes(parMembre(dessous));
  if (eux >= nous) {
    return {
      genre: 'egalite', titre, or: mien.rang === 1, clan: dessous.nom,
      ligne: `${dessous.nom}, à égalité`, detail: `${duree(nous)} par membre, pour vous comme pour eux`,
      grand: 'À ÉGALITÉ', sous: `à la minute près, jusqu'à ${jusqua(dimanche)}`,
    };
  }
  return {
    genre: 'avance', titre, or: mien.rang === 1, clan: dessous.nom,
    ligne: `${dessous.nom}, une place en dessous`, detail: `${duree(nous)} par membre contre ${duree(eux)} pour eux`,
    grand: `+${duree(nous - eux).toUpperCase()} / MEMBRE`, sous: `d'avance, jusqu'à ${jusqua(dimanche)}`,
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
  if (classes.length === 1) ligne = 'Premier de Kavro, seul clan classé';
  else if (i > 0) {
    const eux = minutes(parMembre(classes[i - 1]));
    ligne = eux === nous ? `À égalité avec ${classes[i - 1].nom}, à la minute près` : `${duree(eux - nous + 1)} par membre pour passer ${classes[i - 1].nom}`;
  } else {
    const eux = minutes(parMembre(classes[1]));
    ligne = eux === nous ? `À égalité avec ${classes[1].nom}, à la minute près` : `${duree(nous - eux)} d'avance par membre sur ${classes[1].nom}`;
  }
  return { rangs, ligne };
}
