// Icons beside the sites and apps of the day: a host-like name asks the core's
// site icons, any other name its app icons; one request per name for the
// page's life, shared by everyone who asks.
import { appeler, enApplication } from './api.js';

const SEPARATEUR_SITE = ' · ';

// Letters, digits, dots and dashes before any "/", with a dot ("github.com",
// "docs.rs/serde", "youtube.com · Chrome"); "Slack" or "Visual Studio Code" are apps.
export function ressembleAUnHote(nom) {
  const hote = String(nom ?? '').split(SEPARATEUR_SITE)[0].trim().split('/')[0];
  return /^[A-Za-z0-9.-]+$/.test(hote) && hote.includes('.');
}

// Only the core's own data URLs of an image are shown.
function reponseValide(r) {
  return r && typeof r === 'object' && typeof r.adresse === 'string' && r.adresse.startsWith('data:image/')
    ? { adresse: r.adresse, site: r.site === true }
    : null;
}

export function creerIcones(appelerCommande) {
  const demandes = new Map();
  return function iconeDe(nom) {
    const cle = String(nom ?? '');
    if (!demandes.has(cle)) {
      const commande = ressembleAUnHote(cle) ? 'icone_site' : 'icone_app';
      demandes.set(cle, Promise.resolve()
        .then(() => appelerCommande(commande, { nom: cle }))
        .then(reponseValide, () => null));
    }
    return demandes.get(cle);
  };
}

// {adresse, site} or null; always null outside the application.
export const iconeDe = creerIcones((commande, args) => (enApplication ? appeler(commande, args) : null));
