// The account views of the arrival and the entry flow: the door, and what each
// failure says. Typed values are never cleared by a failure.
import { texteRegleInvitations } from './regles-clan.js';

export const SANS_REPONSE = 'Kavro ne répond pas. Vérifie ta connexion, puis réessaie.';
export const TAILLE_PHOTO_MAX = 8388608;
export const TYPES_PHOTO = ['image/png', 'image/jpeg', 'image/gif', 'image/webp'];

const texteErreur = (r) => String(r?.erreur ?? '');
const sansStatut = (r) => !r || r.statut === null || r.statut === undefined;

// One e-mail rule for every form: one "@", and a domain with a dot followed by two characters or more.
export const emailValide = (t) => /^[^@\s]+@[^@\s]+\.[^@\s.]{2,}$/.test(String(t ?? '').trim());

export const codeSixChiffres = (t) => String(t ?? '').replace(/\D/g, '').slice(0, 6);

// A clan name: the one typed, else "Clan de <first name>", cut to 22 characters.
export function nomDuClan(saisi, prenom) {
  const t = String(saisi ?? '').trim() || `Clan de ${String(prenom ?? '').trim().split(/\s+/)[0] ?? ''}`.trim();
  return [...t].slice(0, 22).join('');
}

export function porteDe({ start, code, nomClan, prenom, ouvert }) {
  if (ouvert) return { porte: 'ouvert', nom: ouvert.nom, id: ouvert.id };
  if (start === 'join') return { porte: 'rejoindre', code };
  if (start === 'new') return { porte: 'creer', nom: nomDuClan(nomClan, prenom), langue: 'fr' };
  return undefined;
}

// The minutes of the crowd wait: the reply's wait, else the first number of the text
// (seconds when it says so, else minutes), else 4; from 1 to 1440.
export function minutesDeFoule(r) {
  let n;
  if (typeof r?.attendre === 'number' && r.attendre > 0) n = Math.ceil(r.attendre / 60);
  else {
    const t = texteErreur(r);
    const m = /(\d+)/.exec(t);
    if (m) n = /second/i.test(t) ? Math.ceil(Number(m[1]) / 60) : Number(m[1]);
    else n = 4;
  }
  return Math.min(1440, Math.max(1, n));
}

// { genre: "texte" | "foule" | "regle" | "deja", texte, minutes }
export function erreurInscription(r, { besoin = 0, invites = 0 } = {}) {
  if (sansStatut(r)) return { genre: 'texte', texte: SANS_REPONSE };
  const t = texteErreur(r);
  if (/too many requests/i.test(t)) return { genre: 'foule', minutes: minutesDeFoule(r), texte: 'Trop de monde arrive en même temps' };
  if (r.raison === 'clan_needs_invites' || r.code === 'clan_needs_invites' || /to create your clan/i.test(t)) {
    return { genre: 'regle', texte: `${texteRegleInvitations(besoin || 1, invites)}. Reviens à l'étape d'avant pour coller un code de clan, ou pars dans le lobby.` };
  }
  if (/already called/i.test(t)) return { genre: 'texte', texte: 'Ce prénom est déjà pris dans ce clan. Ajoute une initiale.' };
  if (/already registered|log in instead/i.test(t)) return { genre: 'deja', texte: 'Un compte existe déjà avec cet e-mail.' };
  return { genre: 'texte', texte: 'Le compte n\'a pas pu se créer. Réessaie dans une minute.' };
}

export function erreurConnexion(r) {
  if (sansStatut(r)) return SANS_REPONSE;
  if (r.statut === 429) return `Trop d'essais. Réessaie dans ${Math.max(1, Math.ceil((typeof r.attendre === 'number' ? r.attendre : 300) / 60))} min.`;
  if ([400, 401, 403].includes(r.statut)) return 'Mauvais e-mail ou mot de passe.';
  return 'La connexion n\'a pas abouti. Réessaie dans une minute.';
}

// Six-digit codes (e-mail check, password reset): { texte, renvoyer } (a link to send another).
export function erreurCode(r) {
  if (r?.raison === 'expired') return { texte: 'Ce code a expiré.', renvoyer: true };
  if (r?.raison === 'too-many' || r?.statut === 429) return { texte: 'Trop de codes faux.', renvoyer: true };
  if (sansStatut(r)) return { texte: SANS_REPONSE, renvoyer: false };
  return { texte: 'Mauvais code. Vérifie les 6 chiffres.', renvoyer: false };
}

export const texteRedemande = (r) => (r?.statut === 429 ? 'Attends une minute avant d\'en redemander un.' : 'Nouveau code envoyé. Regarde aussi tes spams.');

export function verifierPhoto(fichier) {
  if (!fichier || !TYPES_PHOTO.includes(fichier.type)) return 'PNG, JPEG, GIF ou WebP.';
  if (fichier.size > TAILLE_PHOTO_MAX) return 'Image trop lourde : 8 Mo au plus.';
  return '';
}

export const compteARebours = (secondes) => `${Math.floor(secondes / 60)}:${String(secondes % 60).padStart(2, '0')}`;
