// The end of the arrival: settings, profile, the first session and the clan decision.
import { page } from '../magasin.svelte.js';
import { ecrirePref, essayer } from '../services/canal.js';
import { ecrireLeProfil } from '../services/profil.js';
import { copierInvitation, creerMonClan, rejoindreParCode, relireMonClan } from '../services/clan.js';
import { lireCompte } from '../services/compte.js';
import { session } from '../services/ecritures.js';
import { SITES_DISTRAYANTS } from '../../shared/sites.js';
import { OBJECTIFS_H } from './profil.js';
import { texteRegleInvitations } from './regles-clan.js';
import { tr } from '../../shared/traduction.js';

// Streaming sites are never work; the social and short-video ones come with the stealer "social".
const STREAMING = ['twitch.tv', 'netflix.com', 'kick.com', 'primevideo.com'];

export function sitesDesVoleurs(voleurs) {
  const liste = (voleurs ?? []).includes('social') ? SITES_DISTRAYANTS : SITES_DISTRAYANTS.filter((s) => STREAMING.includes(s));
  return liste.join(', ');
}

async function relireCompteEtClan() {
  await lireCompte();
  await relireMonClan();
}

// choix: { etapes, start, code, nomClan, lobby, compteCree (an account was created with a clan decision) }
export async function finirArrivee(choix, toast, { ouvrir = (e) => { page.ouvert = e; } } = {}) {
  const etapes = choix.etapes ?? page.etapesArrivee ?? [];
  const profil = page.profil;
  if (etapes.includes('ob3') && profil) {
    await essayer('changer_reglage_compteur', { nom: 'distractingSites', valeur: sitesDesVoleurs(profil.dists) });
  }
  // Written only where the account has none or over the profile read this run: a profile
  // found now, never read before, is the account's own and stays as it is.
  await ecrireLeProfil(toast);
  await ecrirePref('finale_arrivee_faite', true);
  if (profil) await ecrirePref('objectifJour', OBJECTIFS_H[profil.goal] ?? 8);
  page.arrivee = false;
  page.etapesArrivee = [];
  ouvrir('today');
  if (!etapes.includes('ob7')) {
    toast?.(tr('All set. Your hours and your clan haven’t moved.'));
    return 'refait';
  }
  await session('start', toast);
  const start = choix.start ?? profil?.start;
  if (choix.compteCree) {
    await relireCompteEtClan();
    if (start === 'join' && choix.code) {
      toast?.(choix.nomClan
        ? tr('Session started. Your request went to <b>{clan}</b>: the chief accepts you, then you show in its ranking.')
        : tr('Session started. Your request went out: the chief accepts you, then you show in its ranking.'), { clan: choix.nomClan });
      return 'demande';
    }
    if (start === 'new') {
      await copierInvitation(toast);
      return 'invitation';
    }
  } else if (!page.aUnClan && start === 'join' && choix.code) {
    await rejoindreParCode(choix.code, toast, relireCompteEtClan);
    return 'rejoindre';
  } else if (!page.aUnClan && start === 'new') {
    const r = await creerMonClan(choix.nomClan, relireCompteEtClan);
    if (!r.ok) {
      const regle = r.erreur?.raison === 'clan_needs_invites' || r.erreur?.code === 'clan_needs_invites'
        ? texteRegleInvitations(page.invitationsPourClan, page.parrainage?.invites ?? 0, true) : '';
      toast?.(regle || tr('The clan couldn’t be created. Try again in the Clan tab.'));
    }
    return 'creer';
  }
  if (page.fonctions.room && choix.lobby) toast?.(tr('Session started. You’re in the <b>{lobby}</b> lobby.'), { lobby: choix.lobby });
  else toast?.(tr('Session started.'));
  return 'session';
}
