// The overlays above the screen, drawn bottom to top in this order, each while
// its condition holds. `c` is { forcee, arrivee, aucune } (aucune: no overlay of
// the day verdict or progression kind is on). `fermer` empties what opened it.
// An overlay not built yet (composant null) shows a placeholder card. Titles are English texts of the table.
import Toast from './cadre/Toast.svelte';
import MajForcee from './cadre/MajForcee.svelte';
import Deblocage from './identite/Deblocage.svelte';
import { fermerCelebration } from './identite/hote.svelte.js';
import ModaleEncaisse from './ecrans/aujourdhui/ModaleEncaisse.svelte';
import AjouterApp from './ecrans/aujourdhui/AjouterApp.svelte';
import FinEscouade from './ecrans/salle/FinEscouade.svelte';
import { escouadeVue } from './services/salle.js';
import { brancherControles, fermerProgression, choisirLeMoment, sansCompteAuPremierControle, momentDApercu } from './verdicts/controles.js';
import VerdictJour from './verdicts/VerdictJour.svelte';
import ProgressionSuperposee from './verdicts/Progression.svelte';
import Moment from './verdicts/Moment.svelte';
import CartePartage from './partage/CartePartage.svelte';
import CarteInvitation from './partage/CarteInvitation.svelte';
import CelebrationClan from './ecrans/clan/CelebrationClan.svelte';

const PROGRESSION = ['niveau10', 'semaine', 'carte', 'soir', 'bilan'];

export const SUPERPOSITIONS = [
  { nom: 'verdict', titre: 'Day verdict', composant: VerdictJour, condition: (p) => p.ov === 'verdict', fermer: (p) => { p.ov = ''; } },
  {
    nom: 'progression', titre: 'Progress', composant: ProgressionSuperposee,
    condition: (p, g, c) => p.ov === '' && !c.forcee && PROGRESSION.includes(g.ov)
      && (g.ov !== 'semaine' && g.ov !== 'carte' ? true : !!g.verdict) && (g.ov !== 'bilan' || !!g.verdict?.saison),
    fermer: () => fermerProgression(),
  },
  {
    nom: 'fin-escouade', titre: 'Squad end', composant: FinEscouade,
    condition: (p, g, c) => !!p.escouadeFinie && c.aucune && !c.arrivee && !c.forcee,
    fermer: (p) => escouadeVue(p.escouadeFinie?.id),
  },
  { nom: 'objectif-clan', titre: 'Clan goal', composant: CelebrationClan, condition: (p) => !!p.celebrationClan, fermer: (p) => { p.celebrationClan = null; } },
  {
    nom: 'deblocage', titre: 'Trophy unlocked', composant: Deblocage,
    // A moment on screen (the update video, a truth) keeps it waiting.
    condition: (p, g, c) => p.fonctions.trophyRoom && !!p.nouveauTrophee && !p.moment && c.aucune && !c.forcee && !c.arrivee,
    fermer: () => fermerCelebration(),
  },
  { nom: 'ajouter-app', titre: 'Add an app', composant: AjouterApp, condition: (p) => !!p.ajouterApp, fermer: (p) => { p.ajouterApp = null; } },
  { nom: 'encaisse', titre: 'Cash in', composant: ModaleEncaisse, condition: (p) => p.modale === 'encaisse', fermer: (p) => { p.modale = ''; } },
  { nom: 'invitation', titre: 'Invitation', composant: CarteInvitation, condition: (p) => !!p.invitation, fermer: (p) => { p.invitation = ''; } },
  { nom: 'carte', titre: 'Card to share', composant: CartePartage, condition: (p) => !!p.carte, fermer: (p) => { p.carte = ''; } },
  { nom: 'toast', composant: Toast, condition: (p) => p.toast.length > 0 },
  { nom: 'maj-forcee', composant: MajForcee, condition: (p) => p.maj.forcee === true },
];

// The moment layer (one moment at a time, above the frame): `choisir` is the chooser
// the moments register; null until then.
export const MOMENTS = { composant: Moment, choisir: choisirLeMoment, horsConnexion: sansCompteAuPremierControle, apercu: momentDApercu };

// "proof" in ov becomes the share card that `preuve` names; `inviter` opens the invitation card.
export function convertirDemandes(p) {
  if (p.ov === 'proof') {
    p.carte = p.preuve === 'd' ? 'day' : p.preuve === 's' ? 'room' : 'week';
    p.ov = '';
  }
  if (p.inviter) {
    p.invitation = p.inviter;
    p.inviter = '';
  }
}

// The checks that raise the verdict overlays run with the frame's timers.
brancherControles();
