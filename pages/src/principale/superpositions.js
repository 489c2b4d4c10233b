// The overlays above the screen, drawn bottom to top in this order, each while
// its condition holds. `c` is { forcee, arrivee, aucune } (aucune: no overlay of
// the day verdict or progression kind is on). `fermer` empties what opened it.
// An overlay not built yet (composant null) shows a placeholder card. Each overlay's
// component is a chunk of its own, loaded when its condition first holds (the toast
// line and the forced-update screen come with the page). Titles are English texts of the table.
import Toast from './cadre/Toast.svelte';
import MajForcee from './cadre/MajForcee.svelte';
import { paresseux } from '../shared/paresseux.svelte.js';
import { fermerCelebration } from './identite/hote.svelte.js';
import { escouadeVue } from './services/salle.js';
import { brancherControles, fermerProgression, choisirLeMoment, sansCompteAuPremierControle, momentDApercu } from './verdicts/controles.js';

const PROGRESSION = ['niveau10', 'semaine', 'carte', 'soir', 'bilan'];

export const SUPERPOSITIONS = [
  paresseux(() => import('./verdicts/VerdictJour.svelte'), { nom: 'verdict', titre: 'Day verdict', condition: (p) => p.ov === 'verdict', fermer: (p) => { p.ov = ''; } }),
  paresseux(() => import('./verdicts/Progression.svelte'), {
    nom: 'progression', titre: 'Progress',
    condition: (p, g, c) => p.ov === '' && !c.forcee && PROGRESSION.includes(g.ov)
      && (g.ov !== 'semaine' && g.ov !== 'carte' ? true : !!g.verdict) && (g.ov !== 'bilan' || !!g.verdict?.saison),
    fermer: () => fermerProgression(),
  }),
  paresseux(() => import('./ecrans/salle/FinEscouade.svelte'), {
    nom: 'fin-escouade', titre: 'Squad end',
    condition: (p, g, c) => !!p.escouadeFinie && c.aucune && !c.arrivee && !c.forcee,
    fermer: (p) => escouadeVue(p.escouadeFinie?.id),
  }),
  paresseux(() => import('./ecrans/clan/CelebrationClan.svelte'), { nom: 'objectif-clan', titre: 'Clan goal', condition: (p) => !!p.celebrationClan, fermer: (p) => { p.celebrationClan = null; } }),
  paresseux(() => import('./identite/Deblocage.svelte'), {
    nom: 'deblocage', titre: 'Trophy unlocked',
    // A moment on screen (the update video, a truth) keeps it waiting.
    condition: (p, g, c) => p.fonctions.trophyRoom && !!p.nouveauTrophee && !p.moment && c.aucune && !c.forcee && !c.arrivee,
    fermer: () => fermerCelebration(),
  }),
  paresseux(() => import('./ecrans/aujourdhui/AjouterApp.svelte'), { nom: 'ajouter-app', titre: 'Add an app', condition: (p) => !!p.ajouterApp, fermer: (p) => { p.ajouterApp = null; } }),
  paresseux(() => import('./ecrans/aujourdhui/ModaleEncaisse.svelte'), { nom: 'encaisse', titre: 'Cash in', condition: (p) => p.modale === 'encaisse', fermer: (p) => { p.modale = ''; } }),
  paresseux(() => import('./partage/CarteInvitation.svelte'), { nom: 'invitation', titre: 'Invitation', condition: (p) => !!p.invitation, fermer: (p) => { p.invitation = ''; } }),
  paresseux(() => import('./partage/CartePartage.svelte'), { nom: 'carte', titre: 'Card to share', condition: (p) => !!p.carte, fermer: (p) => { p.carte = ''; } }),
  { nom: 'toast', composant: Toast, condition: (p) => p.toast.length > 0 },
  { nom: 'maj-forcee', composant: MajForcee, condition: (p) => p.maj.forcee === true },
];

// The moment layer (one moment at a time, above the frame): `choisir` is the chooser
// the moments register; null until then.
export const MOMENTS = paresseux(() => import('./verdicts/Moment.svelte'), { choisir: choisirLeMoment, horsConnexion: sansCompteAuPremierControle, apercu: momentDApercu });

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
