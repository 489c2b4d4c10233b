// The settings' reactive model (one for the settings screen and the "Plus de
// réglages" window), its reading, the runner of its writes, and the window's
// one-slot panel request.
import { page } from '../../magasin.svelte.js';
import { appeler, essayer, poster, ecrirePref } from '../../services/canal.js';
import { ecouter, suivreEvenement } from '../../../shared/api.js';
import { lireGarde } from '../../services/lecture.js';
import { ecrireCopie, lireCopie } from '../../services/copies.js';
import { ouvrirEcran, toast } from '../../navigation.js';
import { adresseAvecLangue, languePage, francais } from '../../../shared/langue.js';
import { tr } from '../../../shared/traduction.js';
import { ecrireStockage, effacerStockage, lireStockage } from '../../../shared/stockage.js';
import { appliquerPreferenceSon, reglagesSons } from '../../../shared/sons.js';
import { modeleParDefaut, modeleDepuis, langueEnUsage, rechargerPourLaLangue, etatMiseAJour, adressePageServeur } from './modele.js';
import { creerEnregistreur } from './difference.js';

const navigateur = () => (typeof navigator !== 'undefined' ? navigator.language : 'fr');

export const modele = $state(modeleParDefaut({ langueNavigateur: navigateur(), langueChoisie: lireStockage('kavro.langue') }));
export const etat = $state({ lu: false, fenetre: false, lectures: 0 });
// What the Updates panel keeps between readings of the model: the error of the
// last install it started, and whether it has shown the way back of this start.
export const panneauMaj = $state({ erreurInstallation: '', retourVu: false });

// Each command or server call of the settings leaves a performance mark, which the
// measurement of the real window counts.
function marquer(quoi) {
  try {
    performance.mark('kavro-reglages', { detail: quoi });
  } catch {
    /* no marks here */
  }
}

// ---- Reading ----

const valeur = async (chemin, requete = null) => {
  marquer(`api GET ${chemin}`);
  const r = await lireGarde(chemin, requete);
  return r.ok ? r.v : undefined;
};

const commande = (cmd, args, defaut) => {
  marquer(cmd);
  return essayer(cmd, args, defaut);
};

// Every source of the model; the server only while signed in.
// The server reads start as soon as the account is known, beside the other commands.
export async function lireSources() {
  const locales = Promise.all([
    commande('reglages_compteur'), commande('preferences', {}, {}), commande('demarrage_avec_windows'), commande('etat_maj'),
  ]);
  const compte = await commande('etat_compte');
  const distantes = compte?.connecte === true
    ? Promise.all([
      valeur('me'), valeur('api/account'), valeur('friends'), valeur('api/ranking/global'), valeur('api/public-profile'),
      valeur('api/me/sharing'), valeur('api/me/mail'), valeur('clans'), valeur('my-clan-requests'),
    ])
    : null;
  const [compteur, prefs, demarrage, maj] = await locales;
  const s = { compteur, prefs, demarrage, maj, compte };
  if (!distantes) return s;
  [s.me, s.account, s.friends, s.ranking, s.publicProfile, s.sharing, s.mails, s.clans, s.demandes] = await distantes;
  const g = sourcesGardees(s, lireCopie('reglages', ''));
  if (g.aEcrire) ecrireCopie('reglages', '', g.aEcrire);
  return { ...g.sources, gardeQuand: g.gardeQuand };
}

const DISTANTES = ['me', 'account', 'friends', 'ranking', 'publicProfile', 'sharing', 'mails', 'clans', 'demandes'];

// The server's sources that did not answer come from the last answers kept (the copy "reglages",
// { raw, quand }), so a panel keeps what it showed; `gardeQuand` dates them. `aEcrire`: the copy
// updated with what answered, or null when nothing did.
export function sourcesGardees(s, copie) {
  const lues = DISTANTES.filter((n) => s[n] !== undefined);
  const prises = DISTANTES.filter((n) => s[n] === undefined && copie?.raw?.[n] !== undefined);
  const sources = { ...s, ...Object.fromEntries(prises.map((n) => [n, copie.raw[n]])) };
  return {
    sources,
    aEcrire: lues.length ? { ...(copie?.raw ?? {}), ...Object.fromEntries(lues.map((n) => [n, s[n]])) } : null,
    gardeQuand: prises.length ? copie.quand : 0,
  };
}

export async function relireModele() {
  const s = await lireSources();
  etat.lectures += 1;
  return modeleDepuis(s, { langueNavigateur: navigateur(), maintenant: new Date(), fr: francais, retourVu: panneauMaj.retourVu });
}

// ---- Writing ----

// The page's address names its language, which comes before the stored choice: the reload goes
// to the same address in the new language.
let recharger = (langue) => location.replace(adresseAvecLangue(location.href, langue));
export function poserRechargement(f) {
  recharger = f;
}

async function essai(cmd, args) {
  marquer(cmd);
  try {
    return { ok: true, valeur: await appeler(cmd, args) };
  } catch (erreur) {
    return { ok: false, erreur };
  }
}

// The language: the preference (null for automatic), "kavro.langue", and a reload
// when the language in use changes, after which the settings open again where they were.
export async function changerLangue(langue, systeme = modele.langueSysteme) {
  marquer('changer_preference');
  await ecrirePref('langue', langue === 'auto' ? null : langue);
  if (langue === 'auto') effacerStockage('kavro.langue');
  else ecrireStockage('kavro.langue', langue);
  if (rechargerPourLaLangue(languePage, langue, systeme)) rechargerDansLaLangue(langueEnUsage(langue, systeme), { retour: true });
  return { ok: true };
}

// The page in `langue` (the core's, when it changed it), once; back on the settings where they
// were when they were open.
let rechargement = null;
export function rechargerDansLaLangue(langue, { retour = page.ouvert === 'set' } = {}) {
  if (langue === languePage || rechargement === langue) return;
  rechargement = langue;
  if (retour) ecrireSession(CLE_RETOUR, JSON.stringify({ volet: page.volet ?? '', fenetre: etat.fenetre ? 'lang' : '' }));
  recharger(langue);
}

const CLE_RETOUR = 'kavro.retour-langue';

function ecrireSession(cle, valeur) {
  try { sessionStorage.setItem(cle, valeur); } catch { /* no session storage: the page opens as usual */ }
}

function prendreSession(cle) {
  try {
    const v = sessionStorage.getItem(cle);
    sessionStorage.removeItem(cle);
    return v;
  } catch {
    return null;
  }
}

// After the reload of a language change: the settings screen on its panel, and the
// "Plus de réglages" window on its panel when it was open. True when it reopened them.
export function rouvrirApresLangue() {
  let retour = null;
  try { retour = JSON.parse(prendreSession(CLE_RETOUR) ?? 'null'); } catch { retour = null; }
  if (!retour || typeof retour !== 'object') return false;
  ouvrirEcran('set', { volet: typeof retour.volet === 'string' ? retour.volet : '' });
  if (VOLETS.includes(retour.fenetre)) demanderVolet(retour.fenetre);
  return true;
}

export async function executer(e) {
  switch (e.genre) {
    case 'pref':
      marquer('changer_preference');
      await ecrirePref(e.nom, e.valeur);
      appliquerPreferenceSon(reglagesSons, e.nom, e.valeur);
      return { ok: true };
    case 'compteur':
      if (e.nom === 'soundEnabled') appliquerPreferenceSon(reglagesSons, 'sons', e.valeur);
      return essai('changer_reglage_compteur', { nom: e.nom, valeur: e.valeur });
    case 'demarrage': {
      const r = await essai('changer_demarrage_avec_windows', { actif: e.actif });
      if (r.ok) return r;
      return { ...r, valeur: await commande('demarrage_avec_windows') };
    }
    case 'musique':
      return essai('musique_commande', { commande: e.commande, valeur: e.valeur });
    case 'langue':
      return changerLangue(e.valeur);
    case 'serveur': {
      marquer(`api POST ${e.chemin}`);
      const r = await poster(e.chemin, e.corps);
      return r.ok ? { ok: true, valeur: r.v } : { ok: false, erreur: r.erreur };
    }
    default:
      return { ok: false };
  }
}

export function texteDEchec(ecriture) {
  if (ecriture?.genre === 'demarrage') return tr('Linux refused. Try again.');
  if (ecriture?.genre === 'serveur') return tr('The server refused. Try again.');
  return tr('Not saved. Try again.');
}

export const enregistreur = creerEnregistreur({
  executer,
  relire: relireModele,
  echec: (nom, ecriture) => toast(texteDEchec(ecriture)),
  poser: (nouveau) => Object.assign(modele, nouveau),
});

// Built once when the screen opens.
export async function lireLeModele() {
  const nouveau = await relireModele();
  Object.assign(modele, nouveau);
  enregistreur.lu(modele);
  etat.lu = true;
  return modele;
}

// A value set as a read (a reply that gives the new state): the snapshot follows.
export const poserCommeLu = (nom, valeur) => enregistreur.remettre(modele, nom, valeur);

// A page of the server in the browser.
export function ouvrirPageServeur(nom) {
  if (!modele.serveur) return;
  appeler('ouvrir_adresse', { adresse: adressePageServeur(modele.serveur, nom) }).catch(() => {});
}

// Copies a text; true when the clipboard took it.
export async function copier(texte) {
  try {
    await navigator.clipboard.writeText(texte);
    return true;
  } catch {
    return false;
  }
}

// ---- Updates ----

// The update fields from an etat_maj reply (a read: nothing to save).
export function poserMaj(maj, cible = modele) {
  if (!maj || typeof maj !== 'object') {
    cible.verification = false;
    return;
  }
  cible.maj = maj;
  if (typeof maj.versionActuelle === 'string') cible.version = maj.versionActuelle;
  cible.verifieA = typeof maj.derniereVerification === 'number' ? maj.derniereVerification : cible.verifieA;
  cible.verification = maj.verificationEnCours === true;
  cible.disponible = maj.disponible === true;
  cible.miseAJour = etatMiseAJour(maj, { fr: francais, maintenant: new Date(), retourVu: panneauMaj.retourVu });
}

// The update state as the core changes it (the event "etat-maj"), for as long as the settings
// are open: a check or an install that ends while they are shown reaches them. Gives the stop.
export function suivreLesMaj(attendre = ecouter) {
  return suivreEvenement('etat-maj', (maj) => { if (maj && typeof maj === 'object') poserMaj(maj); }, attendre);
}

// The update state read again (the "Plus de réglages" window opens).
export async function relireLesMaj() {
  const maj = await essayer('etat_maj');
  if (maj && typeof maj === 'object') poserMaj(maj);
}

// An action in the Updates panel: what the panel said of the last one (a
// failed install, the way back) has been read.
function nouvelleAction() {
  panneauMaj.erreurInstallation = '';
  panneauMaj.retourVu = true;
}

// "Check now": verifier_maj, else etat_maj; the state is read from the reply.
export async function verifierLesMaj() {
  nouvelleAction();
  modele.verification = true;
  let maj;
  try {
    maj = await appeler('verifier_maj');
  } catch {
    maj = await essayer('etat_maj');
  }
  poserMaj(maj);
  modele.verification = false;
}

// "Update now": installer_maj, and etat_maj every second until it returns, then once more.
// A failure stays in the panel (the core's text) until the next action there.
export async function installerLaMaj({ pause = (ms) => new Promise((r) => setTimeout(r, ms)) } = {}) {
  nouvelleAction();
  let fini = false;
  const installation = essai('installer_maj').finally(() => {
    fini = true;
  });
  while (!fini) {
    poserMaj(await essayer('etat_maj'));
    if (!fini) await Promise.race([pause(1000), installation]);
  }
  const r = await installation;
  if (!r.ok) panneauMaj.erreurInstallation = typeof r.erreur === 'string' && r.erreur.trim() ? r.erreur : '';
  poserMaj(await essayer('etat_maj'));
  return r.ok;
}

// ---- The "Plus de réglages" window ----

export const VOLETS = ['timer', 'sound', 'alerts', 'lang', 'privacy', 'account', 'updates', 'help', 'dev'];

const fente = { nom: '' };

// Asks the window for a panel: the name goes into the slot and "kavro-volet" is raised.
export function demanderVolet(nom = '') {
  fente.nom = String(nom ?? '');
  window.dispatchEvent(new CustomEvent('kavro-volet', { detail: fente.nom }));
}

// The window reads and empties the slot when it opens and on each event.
export function prendreVolet() {
  const n = fente.nom;
  fente.nom = '';
  return n;
}

export const fermerFenetre = () => {
  etat.fenetre = false;
};

// Anyone raising "kavro-volet" opens the window (and the settings under it).
if (typeof window !== 'undefined') {
  window.addEventListener('kavro-volet', (e) => {
    if (e.detail && !fente.nom) fente.nom = String(e.detail);
    if (page.ouvert !== 'set') ouvrirEcran('set', { volet: page.volet });
    etat.fenetre = true;
  });
}
