// The account views of the arrival and the entry flow: the door, and what each
// failure says. Typed values are never cleared by a failure.
import { couperA } from '../../shared/formats.js';
import { texteRegleInvitations } from './regles-clan.js';
import { tr, trDe, languePage } from '../../shared/traduction.js';

export const SANS_REPONSE = tr('Kavro isn’t answering. Check your connection, then try again.');
export const TAILLE_PHOTO_MAX = 8388608;
export const TYPES_PHOTO = ['image/png', 'image/jpeg', 'image/gif', 'image/webp'];

const texteErreur = (r) => String(r?.erreur ?? '');
const sansStatut = (r) => !r || r.statut === null || r.statut === undefined;

// One e-mail rule for every form: one "@", and a domain with a dot followed by two characters or more.
export const emailValide = (t) => /^[^@\s]+@[^@\s]+\.[^@\s.]{2,}$/.test(String(t ?? '').trim());

export const codeSixChiffres = (t) => String(t ?? '').replace(/\D/g, '').slice(0, 6);

// A clan name: the one typed, else "Clan de <first name>", cut to 22 characters.
export function nomDuClan(saisi, prenom) {
  const t = String(saisi ?? '').trim() || tr('%@’s clan', String(prenom ?? '').trim().split(/\s+/)[0] ?? '').trim();
  return couperA(t, 22);
}

export function porteDe({ start, code, nomClan, prenom, ouvert }) {
  if (ouvert) return { porte: 'ouvert', nom: ouvert.nom, id: ouvert.id };
  if (start === 'join') return { porte: 'rejoindre', code };
  if (start === 'new') return { porte: 'creer', nom: nomDuClan(nomClan, prenom), langue: languePage };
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
  if (/too many requests/i.test(t)) return { genre: 'foule', minutes: minutesDeFoule(r), texte: tr('Too many people are arriving at once') };
  if (r.raison === 'clan_needs_invites' || r.code === 'clan_needs_invites' || /to create your clan/i.test(t)) {
    return { genre: 'regle', texte: `${texteRegleInvitations(besoin || 1, invites)}. ${tr('Go back one step to paste a clan code, or head for the lobby.')}` };
  }
  if (/already called/i.test(t)) return { genre: 'texte', texte: tr('This first name is already taken in this clan. Add an initial.') };
  if (/already registered|log in instead/i.test(t)) return { genre: 'deja', texte: tr('An account already exists with this e-mail.') };
  return { genre: 'texte', texte: tr('The account couldn’t be created. Try again in a minute.') };
}

export function erreurConnexion(r) {
  if (sansStatut(r)) return SANS_REPONSE;
  if (r.statut === 429) return trDe('Arrival', 'Too many tries. Try again in %@ min.', Math.max(1, Math.ceil((typeof r.attendre === 'number' ? r.attendre : 300) / 60)));
  if ([400, 401, 403].includes(r.statut)) return tr('Wrong e-mail or password.');
  return tr('The sign-in didn’t go through. Try again in a minute.');
}

// Six-digit codes (e-mail check, password reset): { texte, renvoyer } (a link to send another).
export function erreurCode(r) {
  if (r?.raison === 'expired') return { texte: tr('This code has expired.'), renvoyer: true };
  if (r?.raison === 'too-many' || r?.statut === 429) return { texte: tr('Too many wrong codes.'), renvoyer: true };
  if (sansStatut(r)) return { texte: SANS_REPONSE, renvoyer: false };
  return { texte: trDe('SettingsView', 'Wrong code. Check the 6 digits.'), renvoyer: false };
}

export const texteRedemande = (r) => (r?.statut === 429 ? trDe('Arrival', 'Wait a minute before asking for another one.') : tr('New code sent. Look in your spam too.'));

export function verifierPhoto(fichier) {
  if (!fichier || !TYPES_PHOTO.includes(fichier.type)) return tr('PNG, JPEG, GIF or WebP.');
  if (fichier.size > TAILLE_PHOTO_MAX) return tr('Image too heavy: 8 MB at most.');
  return '';
}

export const compteARebours = (secondes) => `${Math.floor(secondes / 60)}:${String(secondes % 60).padStart(2, '0')}`;
