// The account's requests, shared by the settings screen's account block and the
// window's Account panel: each returns { ok, texte } where `texte` is what the
// form shows. Typed values are never cleared by a failure.
import { appeler, essayer, lire, poster } from '../../services/canal.js';
import { emailValide } from '../../arrivee/compte.js';
import { cleDuJour } from '../../../shared/jours.js';
import { languePage } from '../../../shared/langue.js';
import { trDe, tr } from '../../../shared/traduction.js';
import { telecharger } from '../../../shared/telechargement.js';
import { nomDeLExport } from './modele.js';

const sansStatut = (e) => !e || e.statut === null || e.statut === undefined;
const erreurDe = (x) => (x && typeof x === 'object' ? x : { erreur: typeof x === 'string' ? x : 'no reply', statut: null });

export const sansReponse = () => tr('Kavro isn’t answering. Check your connection, then try again.');
const motDePasseFaux = () => tr('This isn’t your password. Try again.');

// The text of a failed request: no answer, else the error's own text (with its reason).
export function texteDErreur(e) {
  if (sansStatut(e)) return sansReponse();
  const t = String(e.erreur ?? '').trim();
  if (!t) return tr('It didn’t work. Try again in a minute.');
  return e.raison ? `${t} (${e.raison})` : t;
}

// ---- E-mail ----

export function verifierNouvelEmail(email, actuel) {
  if (!emailValide(email)) return tr('Check this email: it needs an @ and a domain.');
  if (String(email).trim().toLowerCase() === String(actuel ?? '').trim().toLowerCase()) return tr('This is already your email.');
  return '';
}

export function erreurChangementEmail(e) {
  if (sansStatut(e)) return sansReponse();
  if (e.raison === 'password' || e.statut === 401) return motDePasseFaux();
  if (e.raison === 'taken') return tr('This email already has an account.');
  if (e.raison === 'same') return tr('This is already your email.');
  return texteDErreur(e);
}

export async function demanderChangementEmail(email, motDePasse, actuel) {
  const refus = verifierNouvelEmail(email, actuel);
  if (refus) return { ok: false, texte: refus };
  const r = await poster('api/account/email/change', { email: String(email).trim(), password: motDePasse, lang: languePage });
  if (!r.ok) return { ok: false, texte: erreurChangementEmail(r.erreur) };
  return { ok: true, texte: tr('Sent to %@. It works for 30 minutes.', String(email).trim()) };
}

export async function confirmerEmail(code, emailTape) {
  const r = await poster('api/account/email/confirm', { code, lang: languePage });
  if (!r.ok) {
    if (sansStatut(r.erreur)) return { ok: false, texte: sansReponse() };
    return { ok: false, texte: tr('Wrong code. Check the 6 digits.') };
  }
  const email = typeof r.v?.email === 'string' && r.v.email ? r.v.email : String(emailTape).trim();
  return { ok: true, email };
}

// An unconfirmed address asks for a code, then confirms it.
export async function envoyerCodeDeVerification() {
  const r = await poster('api/account/verify/send', { lang: languePage });
  if (!r.ok) return { ok: false, texte: r.erreur?.statut === 429 ? tr('Wait a minute before asking for another one.') : texteDErreur(r.erreur) };
  return { ok: true, texte: tr('New code sent') };
}

export async function confirmerVerification(code) {
  const r = await poster('api/account/verify/confirm', { code });
  if (!r.ok) return { ok: false, texte: sansStatut(r.erreur) ? sansReponse() : trDe('SettingsView', 'Wrong code. Check the 6 digits.') };
  return { ok: true };
}

// ---- Password ----

export const LONGUEUR_MOT_DE_PASSE = 8;

export async function changerMotDePasse(actuel, nouveau) {
  if (!actuel || String(nouveau).length < LONGUEUR_MOT_DE_PASSE) return { ok: false, texte: '' };
  try {
    await appeler('changer_mot_de_passe', { actuel, nouveau });
    return { ok: true, texte: tr('Password changed. Your other computers are logged out, this one stays logged in.') };
  } catch (x) {
    const e = erreurDe(x);
    if (e.statut === 401 || e.statut === 403) return { ok: false, texte: tr('This isn’t your current password. Try again.') };
    return { ok: false, texte: texteDErreur(e) };
  }
}

// ---- Export ----

// GET api/account/export saved as pretty-printed JSON in the download folder; success only once written.
export async function exporterMesDonnees({ maintenant = new Date(), enregistrer = telecharger } = {}) {
  const r = await lire('api/account/export');
  if (!r.ok) return { ok: false, texte: sansReponse() };
  const nom = nomDeLExport(maintenant);
  const ecrit = await enregistrer(nom, JSON.stringify(r.v, null, 2) + '\n', 'application/json');
  if (!ecrit.ok) {
    return { ok: false, texte: tr('The file couldn’t be saved in your Downloads (%@). Nothing was lost: try again.', ecrit.erreur ?? '?') };
  }
  const fichier = String(ecrit.fichier ?? nom).split('/').pop();
  return { ok: true, fichier, texte: tr('Done: the file is in your Downloads (%@).', fichier) };
}

// ---- Leaving ----

const recharger = () => location.reload();

export async function seDeconnecter({ apres = recharger } = {}) {
  await essayer('deconnexion');
  apres();
}

export async function supprimerLeCompte(motDePasse, { apres = recharger } = {}) {
  const r = await poster('api/account/delete', { password: motDePasse });
  if (!r.ok) {
    if (r.erreur?.raison === 'password' || r.erreur?.statut === 401) return { ok: false, texte: motDePasseFaux() };
    return { ok: false, texte: texteDErreur(r.erreur) };
  }
  await seDeconnecter({ apres });
  return { ok: true };
}

export async function desactiverLeCompte({ maintenant = new Date(), apres = recharger } = {}) {
  const r = await poster('status', { kind: 'left', today: cleDuJour(maintenant) });
  if (!r.ok) return { ok: false, texte: texteDErreur(r.erreur) };
  await seDeconnecter({ apres });
  return { ok: true };
}

export async function quitterLeClan(id, { apres = recharger } = {}) {
  const r = await poster('clan-leave', { id });
  if (!r.ok) return { ok: false, texte: texteDErreur(r.erreur) };
  await essayer('relire_clans');
  apres();
  return { ok: true };
}

// ---- Feedback ----

export const CLE_RETOUR = 'kavro-181-ecrire';

export async function envoyerRetour(genre, texte, version) {
  const r = await poster('api/feedback', { kind: genre, text: String(texte).trim(), appVersion: version, lang: languePage });
  return r.ok;
}
