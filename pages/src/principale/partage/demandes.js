// The page's own requests for the clan chat, the invitation and the share
// cards (DOM events "kavro-discussion", "kavro-inviter", "kavro-partager").
import { page } from '../magasin.svelte.js';
import { ouvrirEcran } from '../navigation.js';
import { GENRES } from './cartes.js';

export function ecouterDemandesDePartage(fenetre = window) {
  const discussion = () => ouvrirEcran('clan', { sousVue: page.aUnClan ? 'chat' : 'liste' });
  const inviter = (e) => { page.invitation = e.detail === 'moi' ? 'moi' : 'clan'; };
  const partager = (e) => { page.carte = GENRES.includes(e.detail) ? e.detail : 'week'; };
  fenetre.addEventListener('kavro-discussion', discussion);
  fenetre.addEventListener('kavro-inviter', inviter);
  fenetre.addEventListener('kavro-partager', partager);
  return () => {
    fenetre.removeEventListener('kavro-discussion', discussion);
    fenetre.removeEventListener('kavro-inviter', inviter);
    fenetre.removeEventListener('kavro-partager', partager);
  };
}
