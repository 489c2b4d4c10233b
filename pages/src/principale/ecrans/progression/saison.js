// The season: api/season/me, the level road of the season view and its texts.
import { dureeBas, heures, isole } from '../../../shared/formats.js';
import { nombreOu, texteOu, liste, s, jourMois } from '../../logique/progression/textes.js';
import { heuresDuNiveau, cadreOuvertAu, prochainCadre, heuresEstimees } from '../../logique/progression/niveaux.js';
import { francais, tr, trCle, selonLangue, selonLangueOuLocal } from '../../../shared/traduction.js';

// Hours as the road writes them: "240 h" (English "240h").
const enHeures = (h) => heures(h);

const objet = (v) => (v && typeof v === 'object' ? v : null);

export function modeleSaison(raw, { niveau = null, secondesAvantSuivant = null, part = null } = {}) {
  const r = objet(raw) ?? {};
  const clan = objet(r.clan);
  const salle = objet(r.room);
  const l = nombreOu(niveau, nombreOu(r.level, 0));
  return {
    numero: nombreOu(r.number, null),
    nom: r.number ? selonLangueOuLocal(r.name, tr('Season %@', r.number)) : selonLangue(r.name, ''),
    restants: nombreOu(r.daysLeft, null),
    debut: texteOu(r.start), fin: texteOu(r.end),
    niveau: l,
    niveauDebut: nombreOu(r.levelAtStart, l),
    part: Math.max(0, Math.min(1, nombreOu(part, nombreOu(r.levelProgress, 0)))),
    avantSuivant: nombreOu(secondesAvantSuivant, nombreOu(r.minutesToNext, 0) * 60),
    heures: Math.floor(nombreOu(r.seconds, 0) / 3600),
    clan: clan ? {
      rang: nombreOu(clan.rank, 0), de: nombreOu(clan.of, 0),
      devant: objet(clan.ahead) ? `${texteOu(clan.ahead.name)} (${heures(Math.floor(nombreOu(clan.ahead.seconds, 0) / 3600))})` : '',
    } : null,
    salle: salle ? { rang: nombreOu(salle.rank, 0), de: nombreOu(salle.of, 0), metier: texteOu(salle.job) } : null,
    perdu: objet(r.lost) ? { heures: Math.floor(nombreOu(r.lost.seconds, 0) / 3600), eur: nombreOu(r.lost.eur, 0) } : null,
    trophees: objet(r.trophies) ? { gagnes: nombreOu(r.trophies.earned, 0), total: nombreOu(r.trophies.total, 0) } : null,
    verrou: r.locked === true,
  };
}

// "<season> · encore <n> jour(s)" or " · dernier jour", and "finit le <date>".
export function teteSaison(m) {
  const reste = m.restants === 0 ? ` · ${tr('last day')}` : m.restants !== null ? ` · ${trCle('%lld days left', m.restants)}` : '';
  return { titre: `${m.nom}${reste}`, fin: m.fin ? tr('ends on %@', jourMois(m.fin)) : '' };
}

// "Au <n>, ta photo prend le cadre <tier>" (the next level) or "Au niveau <n>, …" (further on).
export function ligneProchainCadre(niveau) {
  const c = prochainCadre(niveau);
  if (!c) return '';
  return c.niveau === niveau + 1 ? tr('At %@, your photo takes the %@ frame', c.niveau, isole(c.nom)) : tr('At level %@, your photo takes the %@ frame', c.niveau, isole(c.nom));
}

// What each level gate opens: a short name for the road (a column 1/15 wide)
// and the sentence its tooltip says.
export const NOMS_DEBLOCAGES = {
  roomSquad: tr('Start your squad in the lobby'),
  directInvites: tr('Every week, your friend enters the clan without waiting for the chief.'),
  publicFeatured: tr('Your public page goes to the top of your lobby’s players.'),
};
export const NOMS_COURTS_DEBLOCAGES = { roomSquad: tr('Your squad'), directInvites: tr('Direct invites'), publicFeatured: tr('Featured page') };

// Fifteen levels from max(1, min(level at the season's start, level − 3)), with their hours,
// frames, the level gates' unlocks and the hour trophies that fall on them.
export function routeDesNiveaux(m, { portes = null, trophees = [] } = {}) {
  const depart = Math.max(1, Math.min(m.niveauDebut, m.niveau - 3));
  const heuresMoi = heuresEstimees(m.niveau, m.avantSuivant);
  const gates = liste(portes?.gates).filter((g) => typeof g === 'object');
  const route = [];
  for (let n = depart; n < depart + 15; n++) {
    const h = heuresDuNiveau(n);
    const cadre = cadreOuvertAu(n);
    const deblocages = gates.filter((g) => g.level === n).map((g) => {
      const phrase = g.kind === 'frame' && cadre ? tr('%@ frame', isole(cadre.nom)) : (NOMS_DEBLOCAGES[g.kind] ? selonLangueOuLocal(g, NOMS_DEBLOCAGES[g.kind]) : selonLangue(g, '', g.kind));
      const nom = g.kind === 'frame' && cadre ? phrase : NOMS_COURTS_DEBLOCAGES[g.kind] ?? phrase;
      return { genre: texteOu(g.kind), nom, phrase, ouvert: g.open === true, bulle: g.open === true ? phrase : tr('Level %@: %@, at %@', n, phrase, enHeures(h)) };
    });
    const suivant = heuresDuNiveau(n + 1);
    const trophs = trophees.filter((t) => typeof t.heures === 'number' && t.heures >= h && t.heures < suivant).map((t) => ({
      id: t.id, nom: t.nom, gagne: t.gagne,
      etat: t.gagne ? tr('Won.') : tr('in %@', dureeBas(Math.max(0, (t.heures - heuresMoi) * 3600))), texte: trCle('At %lld hours.', t.heures),
    }));
    route.push({
      niveau: n, heures: h, texteHeures: enHeures(h), atteint: n <= m.niveau, moi: n === m.niveau,
      cadre: cadre ? tr('Level %@: %@ frame', n, isole(cadre.nom)) : '', nomCadre: cadre ? tr('%@ frame', isole(cadre.nom)) : '', couleurCadre: cadre?.couleur ?? null, texteCadre: cadre?.texte ?? null, deblocages, trophees: trophs,
    });
  }
  return route;
}

// The season trophy nearest to done: the season family's unearned, non-secret trophy with the largest progress above 0.
export function tropheeDeSaison(vues, m) {
  let t = null;
  for (const x of vues.filter((v) => v.famille === 'season' && !v.gagne && !v.secret && v.progres > 0)) if (!t || x.progres > t.progres) t = x;
  if (!t) return null;
  return { ...t, titre: (m.nom ? tr('%@ trophy', isole(m.nom)) : tr('Season trophy')) + (m.fin ? ` · ${tr('before %@', jourMois(m.fin))}` : '') };
}
