// The records of the month and records views: the featured one and up to four more.
import { dureeBas, hhmm, milliers, isole } from '../../../shared/formats.js';
import { lundiDeLaSemaine } from '../../../shared/jours.js';
import { nombreOu, texteOu, heuresEtMinutes, jourMois } from '../../logique/progression/textes.js';
import { motsDuJour } from './mois.js';
import { tr } from '../../../shared/traduction.js';

const objet = (v) => (v && typeof v === 'object' ? v : null);

// "<h> h <mm>" of minutes after midnight.
export const heureDuMatin = (minutes) => hhmm(Math.floor(minutes / 60), minutes % 60);

// stats: the 30/90-day reply (`records`), mirror: api/player/me/mirror, aujourdhui: today's counted seconds.
export function records({ stats, mirror, aujourdhui = 0, maintenant, premiere = false }) {
  const r = objet(stats?.records) ?? {};
  const m = objet(mirror) ?? {};
  const casses = Array.isArray(m.broken) ? m.broken : [];
  const lundi = lundiDeLaSemaine(maintenant);
  const semaine = objet(r.bestWeek);
  const jour = objet(r.bestDay);
  const semaineTexte = (from) => (from === lundi ? tr('under way') : tr('wk of %@', jourMois(from)));
  const candidats = [];
  if (!premiere && semaine) {
    candidats.push({ cle: 'bestWeek', titre: tr('Best week'), valeur: nombreOu(semaine.seconds, 0), date: tr('week of %@', jourMois(texteOu(semaine.from))),
      nomMaintenant: tr('This week'), maintenant: nombreOu(m.week?.countedSeconds, 0) });
  }
  if (jour) {
    candidats.push({ cle: 'bestDay', titre: tr('Best day'), valeur: nombreOu(jour.seconds, 0), date: jour.date ? motsDuJour(jour.date, maintenant).texte : '',
      nomMaintenant: tr('Today'), maintenant: nombreOu(aujourdhui, 0) });
  }
  const valables = candidats.filter((c) => c.valeur > 0);
  let vedette = null;
  for (const c of valables.filter((x) => x.maintenant < x.valeur)) {
    if (!vedette || c.maintenant / c.valeur > vedette.maintenant / vedette.valeur) vedette = c;
  }
  vedette ??= valables[0] ?? null;
  if (vedette) {
    vedette = {
      ...vedette, texteValeur: heuresEtMinutes(vedette.valeur), ligneMaintenant: tr('%@: %@', isole(vedette.nomMaintenant), heuresEtMinutes(vedette.maintenant)),
      etat: vedette.maintenant >= vedette.valeur ? tr('beaten') : tr('%@ to go', dureeBas(vedette.valeur - vedette.maintenant)),
      vedetteBattue: vedette.maintenant >= vedette.valeur,
      part: Math.min(1, vedette.maintenant / vedette.valeur),
    };
  }
  const bloc = objet(r.longestBlock);
  const tot = objet(m.earliestStart);
  const jetons = objet(m.mostTokens);
  const autres = [
    jour && { cle: 'bestDay', titre: tr('Best day'), valeur: nombreOu(jour.seconds, 0), texte: heuresEtMinutes(nombreOu(jour.seconds, 0)), date: jour.date ? motsDuJour(jour.date, maintenant).texte : '' },
    bloc && { cle: 'longestBlock', titre: tr('Longest session'), valeur: nombreOu(bloc.seconds, 0), texte: heuresEtMinutes(nombreOu(bloc.seconds, 0)), date: bloc.date ? motsDuJour(bloc.date, maintenant).texte : '' },
    tot && { cle: 'earliestStart', titre: tr('Earliest at work'), valeur: nombreOu(tot.minutes, 0), texte: heureDuMatin(nombreOu(tot.minutes, 0)), date: tot.date ? motsDuJour(tot.date, maintenant).texte : '' },
    jetons && { cle: 'mostTokens', titre: tr('Token record'), valeur: nombreOu(jetons.tokens, 0), texte: milliers(nombreOu(jetons.tokens, 0)), date: jetons.date ? motsDuJour(jetons.date, maintenant).texte : '' },
    premiere && semaine && { cle: 'bestWeek', titre: tr('Best week'), valeur: nombreOu(semaine.seconds, 0), texte: heuresEtMinutes(nombreOu(semaine.seconds, 0)), date: semaineTexte(texteOu(semaine.from)) },
  ].filter((x) => x && x.valeur > 0 && !(vedette && x.cle === vedette.cle)).slice(0, 4)
    .map((x) => ({ ...x, battu: casses.includes(x.cle) }));
  return { vedette, autres, vide: !vedette && !autres.length, titre: premiere ? tr('Your first records') : tr('Your records') };
}

export const RECORDS_VIDES = tr('Your records show after your first hour.');
