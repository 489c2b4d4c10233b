// The views of the week screen, in their tab order; "outils" only with the flag mastery.
// "Trophées" (flag trophyRoom) is the trophy room's own screen, opened from here.
export const VUES = [
  { cle: 'jour', titre: 'Jour' },
  { cle: 'barres', titre: 'Semaine' },
  { cle: 'heures', titre: 'Heure par heure' },
  { cle: 'mois', titre: 'Mois' },
  { cle: 'records', titre: 'Records' },
  { cle: 'outils', titre: 'Outils', drapeau: 'mastery' },
  { cle: 'saison', titre: 'Saison' },
  { cle: 'trophees', titre: 'Trophées', drapeau: 'trophyRoom', ecran: 'season' },
];

export const vuesVisibles = (fonctions) => VUES.filter((v) => !v.drapeau || fonctions?.[v.drapeau]);

// The view a link asks for, if it is one of ours; else the default "jour".
export function vueDemandee(demande, fonctions) {
  return vuesVisibles(fonctions).some((v) => v.cle === demande && !v.ecran) ? demande : 'jour';
}
