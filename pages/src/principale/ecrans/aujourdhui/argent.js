// Cash of the day: the sale word, the amounts, the hourly rate and the cash modal's texts.
import { milliers, prenom, isole } from '../../../shared/formats.js';
import { JOBS } from '../../arrivee/profil.js';
import { tr, francais } from '../../../shared/traduction.js';

// The sale word of a precise job, then of a job group.
const MOTS_METIER = {
  setter: 'a meeting booked', invest: 'an investment', consult: 'a signed assignment', coach: 'a signed client',
  designer: 'a paid project', motion: 'a paid project', photo: 'a paid project', revente: 'a sale', bizdev: 'a signed client',
};
const MOTS_GROUPE = {
  closer: 'a sale', saas: 'a signed client', form: 'a sale', ecom: 'an order', agence: 'a signed client',
  rep: 'a deal', media: 'a signed client', free: 'a paid project', monteur: 'a paid video', crea: 'a partnership',
  trader: 'a winning trade', immo: 'a deal', other: 'a sale',
};

export function motDeVente(profil) {
  const mot = typeof profil?.motArgent === 'string' ? profil.motArgent.trim() : '';
  if (mot) return mot;
  if (profil?.metier && MOTS_METIER[profil.metier]) return tr(MOTS_METIER[profil.metier]);
  const groupe = typeof profil?.job === 'number' ? JOBS[profil.job] : profil?.job;
  return tr(MOTS_GROUPE[groupe] ?? MOTS_GROUPE.other);
}

// "3 clients signés": the article dropped; above one, every word not ending in s, x or z takes an s.
// In English ("3 signed clients") only the last word takes the s.
export function compteVentes(n, mot, fr = francais) {
  const mots = String(mot).trim().replace(fr ? /^(un|une|des|le|la|les)\s+/i : /^(a|an|the)\s+/i, '').replace(/^l['’]/i, '').split(/\s+/);
  const pluriel = (w) => (/[sxz]$/i.test(w) ? w : `${w}s`);
  const accordes = n > 1 ? mots.map((w, i) => (fr || i === mots.length - 1 ? pluriel(w) : w)) : mots;
  return `${milliers(n, fr)} ${accordes.join(' ')}`;
}

// Euros with thousands separated by a no-break space.
export const euros = (eur) => tr('€%@', milliers(eur));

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
  if (!(eur > 0)) return { titre: tr('%@ cashed in today, if you note a sale', euros(0)), detail: compte };
  return { titre: tr('%@ cashed in today', euros(eur)), detail: compte ? `${compte}, ${euros(eur)}` : tr('· your noted sales') };
}

export const apercuClan = (clan, nom, montant) =>
  tr('Every member of %@ gets a notification: “💰 %@ collected %@ in cash”', isole(clan), isole(prenom(nom)), montant ? euros(montant) : tr('€%@', '…'));

export const texteBoutonCash = (montant) => `💰 ${montant ? tr('Cash collected: %@', euros(montant)) : tr('Cash collected')}`;
