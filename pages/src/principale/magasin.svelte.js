// The main page's one store: `page` (every screen's figures and the frame's
// state), `progression` (the progression overlays). Mutate them, never
// reassign them. Each screen adds its own keys in its own section below.
import { tr } from '../shared/traduction.js';

const JOURS_SEMAINE = tr('MON TUE WED THU FRI SAT SUN').split(' ');
export const DECLARE_MAX_SECONDES = 14400;

// The frame's keys.
function valeursDuCadre() {
  return {
    ouvert: 'today',
    ov: '',
    arrivee: false,
    etapesArrivee: [],
    etapeArrivee: '',
    porteArrivee: null,
    photoArrivee: '',
    choixArrivee: null,
    entree: '',
    fonctions: {},
    version: '1.11.0',
    maj: { forcee: false, message: '', enCours: false, echec: false, actuelle: '', min: '', prete: '', notes: '', plusTard: false, installe: '', arrivee: null, retour: '', retourVu: false, autoPrend: false, derniereVerification: null },
    toast: [],
    toastN: 0,
    modale: '',
    inviter: '',
    preuve: '',
    carte: '',
    invitation: '',
    ajouterApp: null,
    escouadeFinie: null,
    celebrationClan: null,
    nouveauTrophee: null,
    moment: null,
    vueSemaine: '',
    sousVueClan: '',
    volet: '',
    horsLigne: false,
    horsDepuis: '',
    horsRaison: '',
    horsDepuisMs: 0,
    horsLong: false,
    horsAttente: 0,
    horsEssai: null,
    horsEnvoi: false,
    garde281: 0,
    compte: null,
    moi: { ini: '?', nom: '', email: '', version: '', aJour: true, photo: '' },
    aUnClan: false,
    club: null,
    invitationsPourClan: 0,
    paiements: null,
    essai: ['tout'],
  };
}

// Values of the services (one data set per line; the screens read them).
function valeursDesServices() {
  return {
    profil: null,
    // What the profile's values are: "attente" (none read: nothing, or answers typed in the
    // arrival), "ok" (read this run), "garde" (an earlier read: its copy or the kept state),
    // "hors" (this run's read failed and nothing was ever read).
    profilLu: 'attente',
    jour: null,
    statut: null,
    membres: [],
    // The clan board's figures: "attente", "ok" (read), "garde" (kept, since `clanQuand`), "hors" (none).
    clanLu: 'attente',
    clanQuand: 0,
    messages: [],
    look: null,
    objectifClan: null,
    recordsClan: null,
    seul: null,
    // The solo record's figures, as `clanLu`.
    seulLu: 'attente',
    salle: null,
    // "attente" until the lobby's first read, "hors" when it failed with no lobby drawn yet.
    salleLue: 'attente',
    // When the lobby's figures on screen were read, once a later read failed (0 while live).
    salleQuand: 0,
    salleLueA: 0,
    enGameDuJour: null,
    membre: null,
    semaine: { lu: 'attente', gardeQuand: 0, raw: null, jours: JOURS_SEMAINE.map((j) => ({ j, secondes: 0 })), argent: null, declare: 0, rangSalle: null },
    saison: null,
    trophees: { lu: 'attente', tropheesGarde: 0, liste: [] },
    photo: '',
    verdict: null,
    argentJour: null,
    // The day's cash figures, as `clanLu`: a card without them says so, never "0 €".
    argentLu: 'attente',
    declare: { secondes: 0, reste: DECLARE_MAX_SECONDES, entrees: [], ajoute: 0, plafonne: false, rendu: 0, renduMax: 0 },
    parrainage: null,
    maitrise: null,
    maitriseMembres: {},
    portes: null,
    escouades: null,
    verdictSemaine: null,
    demandeClan: null,
    vitrine: [],
    sprint: null,
    tokensDuJour: 0,
    sites: [],
    apps: [],
    rouges: [],
    // The lobby and the clan squads.
    autour: null,
    enDirect: { lignes: [], moi: null, total: 0, lu: false },
    clansSalle: { periode: 'semaine', lu: 'attente', lignes: [] },
    pageClan: null,
    joueurSalle: null,
    escouade: { clan: null, courante: null, derniere: null, indisponible: false, occupe: false },
    escouadeSurEcran: null,
    heureEscouade: 0,
    statistiques: null,
    // The clan screen and the profile.
    clans: [],
    demandesClan: [],
    bannis: [],
    moderation: { signaler: false },
    lockin: { etat: '', id: null, bonusRestants: 2, brut: null },
    relancesMail: null,
    reglagesMail: null,
    medailles: {},
    classementClans: { lu: 'attente', lignes: [] },
    cartesJoueurs: {},
    bandes: {},
    sallesMembres: {},
    signales: [],
    chatComplet: [],
    bloques: null,
    clansOuverts: [],
    profilPublic: null,
    agentsAVie: 0,
    formatCarte: '',
  };
}

export function valeursVides() {
  return { ...valeursDuCadre(), ...valeursDesServices() };
}

export const page = $state(valeursVides());

export const progression = $state({ moi: null, moiLu: false, clan: null, portes: null, salle: null, verdict: null, verdictLu: false, ov: '', choisi: '' });

// Start-up: the sample values become empty live values; the frame's own state stays.
export function viderPourLeDirect(cible = page) {
  Object.assign(cible, valeursDesServices());
  cible.moi = { ...cible.moi, ini: '?' };
  cible.essai = ['tout'];
}

export function charge(nom, cible = page) {
  cible.essai = cible.essai.filter((n) => n !== nom && n !== 'tout');
}
