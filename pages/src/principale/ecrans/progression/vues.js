// The views of the week screen, in their tab order; "outils" only with the flag mastery.
// "Trophies" (flag trophyRoom) is the trophy room's own screen, opened from here.
import { tr, trDe } from '../../../shared/traduction.js';
export const VUES = [
  { cle: 'jour', titre: trDe('ProgressView', 'Day') },
  { cle: 'barres', titre: tr('Week') },
  { cle: 'heures', titre: tr('Hour by hour') },
  { cle: 'mois', titre: tr('Month') },
  { cle: 'records', titre: tr('Records') },
  { cle: 'outils', titre: tr('Tools'), drapeau: 'mastery' },
  { cle: 'saison', titre: tr('Season') },
  { cle: 'trophees', titre: tr('Trophies'), drapeau: 'trophyRoom', ecran: 'season' },
];

export const vuesVisibles = (fonctions) => VUES.filter((v) => !v.drapeau || fonctions?.[v.drapeau]);

// The view a link asks for, if it is one of ours; else the default "jour".
export function vueDemandee(demande, fonctions) {
  return vuesVisibles(fonctions).some((v) => v.cle === demande && !v.ecran) ? demande : 'jour';
}
