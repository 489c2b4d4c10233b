// Cash of the day: the sale word, the amounts, the hourly rate and the cash modal's texts.
import { milliers, prenom } from '../../../shared/formats.js';
import { JOBS } from '../../arrivee/profil.js';

// The sale word of a precise job, then of a job group.
const MOTS_METIER = {
  setter: 'un rendez-vous posé', invest: 'un placement', consult: 'une mission signée', coach: 'un client signé',
  designer: 'un projet payé', motion: 'un projet payé', photo: 'un projet payé', revente: 'une vente', bizdev: 'un client signé',
};
const MOTS_GROUPE = {
  closer: 'une vente', saas: 'un client signé', form: 'une vente', ecom: 'une commande', agence: 'un client signé',
  rep: 'une affaire', media: 'un client signé', free: 'un projet payé', monteur: 'une vidéo payée', crea: 'un partenariat',
  trader: 'un trade gagnant', immo: 'une affaire', other: 'une vente',
};

export function motDeVente(profil) {
  const mot = typeof profil?.motArgent === 'string' ? profil.motArgent.trim() : '';
  if (mot) return mot;
  if (profil?.metier && MOTS_METIER[profil.metier]) return MOTS_METIER[profil.metier];
  const groupe = typeof profil?.job === 'number' ? JOBS[profil.job] : profil?.job;
  return MOTS_GROUPE[groupe] ?? MOTS_GROUPE.other;
}

// "3 clients signés": the article dropped; above one, every word not ending in s, x or z takes an s.
export function compteVentes(n, mot) {
  const mots = String(mot).trim().replace(/^(un|une|des|le|la|les)\s+/i, '').replace(/^l['’]/i, '').split(/\s+/);
  const accordes = n > 1 ? mots.map((w) => (/[sxz]$/i.test(w) ? w : `${w}s`)) : mots;
  return `${milliers(n)} ${accordes.join(' ')}`;
}

// Euros with thousands separated by a no-break space.
export const euros = (eur) => `${milliers(eur)} €`;

// A typed amount: blanks and the euro sign removed, a comma read as a point, rounded;
// anything that is not a number above 0 gives null (no amount, the button stays off).
export function lireMontant(texte) {
  const t = String(texte ?? '').replace(/[\s\u00a0\u202f€]/g, '').replace(',', '.');
  if (!t || !/^[+-]?(\d+\.?\d*|\.\d+)$/.test(t)) return null;
  const n = Math.max(0, Math.round(Number(t)));
  return n > 0 ? n : null;
}

export const MONTANTS = [100, 250, 500, 1000, 2500];

// A second click on the chosen amount clears it.
export const choisirMontant = (actuel, montant) => (actuel === montant ? null : montant);

export const tauxHoraire = (eur, secondes) => (secondes >= 1800 && eur > 0 ? Math.round((eur * 3600) / secondes) : null);

// The cash card's lines.
export function carteArgent({ eur = 0, unites = 0 }, profil) {
  const compte = unites > 0 ? compteVentes(unites, motDeVente(profil)) : '';
  if (!(eur > 0)) return { titre: '0 € encaissés aujourd\'hui, si tu notes une vente', detail: compte };
  return { titre: `${euros(eur)} encaissés aujourd'hui`, detail: compte ? `${compte}, ${euros(eur)}` : '· tes ventes notées' };
}

export const apercuClan = (clan, nom, montant) =>
  `Chaque membre de ${clan} reçoit une notification : « 💰 ${prenom(nom)} a collecté ${montant ? euros(montant) : '… €'} de cash »`;

export const texteBoutonCash = (montant) => `💰 Cash collecté${montant ? ` : ${euros(montant)}` : ''}`;
