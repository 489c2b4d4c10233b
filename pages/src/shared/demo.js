// Sample counter statuses for preview mode (no application around the page).

export function statutDeBase() {
  return {
    statut: 'ACTIVE', sessionEnCours: true, secondesSession: 2843, secondesJour: 14520, graceRestante: 0,
    progressionDemarrage: 0, app: 'Code', site: null, enPause: false, pauseDepuis: 0, enAppel: false,
    appelRestant: 7200, appelPossible: true, rougePourSouris: false, secondesInactif: 2, raisonDeFin: null,
    enReunion: false, distrait: false, lieuPerdu: null, ecransRouges: 1, suspendu: false, tache: 'Refonte du tableau de bord',
    etat: 'working', offDepuis: null, offJusqua: null, offJusquaDemain: false, note: null, noteClan: null,
    delaiRouge: 180, delaiLigne: '',
  };
}

const clan = (champs) => ({ gauche: 'Léa', droite: 'a lancé une session', texte: 'Léa a lancé une session', aller: false, charbon: false, fraiche: true, bouton: null, ...champs });

const VARIANTES = {
  reunion: { statut: 'MEETING', enReunion: true, etat: 'meeting' },
  rouge: { statut: 'IDLE', secondesInactif: 200, graceRestante: 840 },
  pause: { statut: 'PAUSED', enPause: true, pauseDepuis: 312 },
  'pause-seule': { statut: 'PAUSED', sessionEnCours: false, secondesSession: 0, enPause: true, etat: 'pause', pauseDepuis: 95 },
  'note-pause': { statut: 'PAUSED', enPause: true, pauseDepuis: 960, note: { genre: 'pauseReminder', minutes: 16 } },
  off: { statut: 'NO SESSION', sessionEnCours: false, secondesSession: 0, etat: 'off', offDepuis: Date.now() / 1000 - 600, offJusqua: Date.now() / 1000 + 3000 },
  'off-demain': { statut: 'NO SESSION', sessionEnCours: false, secondesSession: 0, etat: 'off', offJusquaDemain: true, offDepuis: Date.now() / 1000 - 600, offJusqua: null },
  'note-travail': { statut: 'NO SESSION', sessionEnCours: false, secondesSession: 0, note: { genre: 'working', minutes: 7 } },
  'off-note': { statut: 'NO SESSION', sessionEnCours: false, secondesSession: 0, etat: 'off', note: { genre: 'working', minutes: 4 } },
  'note-clan-debut': { statut: 'NO SESSION', sessionEnCours: false, secondesSession: 0, noteClan: clan({}) },
  'note-clan-charbon': { statut: 'NO SESSION', sessionEnCours: false, secondesSession: 0, noteClan: clan({ droite: 'est au charbon depuis 50 min', charbon: true, aller: true }) },
  'note-clan-depasse': { statut: 'NO SESSION', sessionEnCours: false, secondesSession: 0, noteClan: clan({ gauche: 'Hugo', droite: 't’a dépassé' }) },
  'note-clan-demande': { statut: 'NO SESSION', sessionEnCours: false, secondesSession: 0, noteClan: clan({ gauche: 'Nina', droite: 'veut entrer dans le clan', aller: true, bouton: 'Voir' }) },
  'note-clan-acceptee': { statut: 'NO SESSION', sessionEnCours: false, secondesSession: 0, noteClan: clan({ gauche: 'Clan Forge', droite: 't’a accepté' }) },
  'note-clan-citation': { statut: 'NO SESSION', sessionEnCours: false, secondesSession: 0, noteClan: clan({ gauche: '« Le taf paie »', droite: '— Sam' }) },
  'note-clan-retour': { statut: 'NO SESSION', sessionEnCours: false, secondesSession: 0, noteClan: clan({ gauche: 'Tom', droite: 'est de retour' }) },
  'note-ia': { noteClan: clan({ gauche: 'Claude', droite: 'a fini', fraiche: true }) },
  perdu: { statut: 'SCROLLING', distrait: true, lieuPerdu: 'youtube.com', site: 'youtube.com' },
  appel: { enAppel: true, appelRestant: 4300, secondesSession: 1260 },
  aucune: { statut: 'NO SESSION', sessionEnCours: false, secondesSession: 0 },
};

export function statutDemo(nom) {
  return { ...statutDeBase(), ...(VARIANTES[nom] ?? {}) };
}

export const NOMS_DEMO = Object.keys(VARIANTES);
