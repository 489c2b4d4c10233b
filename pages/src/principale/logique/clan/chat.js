// The clan chat: its head, cash messages, the actions each message offers,
// and the two ready-made lines.
import { tr, francais } from '../../../shared/traduction.js';
import { isole } from '../../../shared/formats.js';

// "de Forge", "du Cercle" (for "le Cercle"), "des Loups" (for "les Loups"): the article and the name
// apart, the name alone isolated (an article inside the isolate set a right-to-left name's direction).
function articleEtNom(nom, [les, le, autre]) {
  const n = String(nom ?? '').trim();
  if (/^les\s/i.test(n)) return `${les} ${isole(n.slice(4).trim())}`;
  if (/^le\s/i.test(n)) return `${le} ${isole(n.slice(3).trim())}`;
  return `${autre} ${isole(n)}`;
}
export const duClan = (nom) => articleEtNom(nom, ['des', 'du', 'de']);
export const auClan = (nom) => articleEtNom(nom, ['aux', 'au', 'à']);

// English says "The Forge chat" but "Les Loups chat": a name that starts with its own article takes no other.
const aSonArticle = (nom) => /^(the|les|le|la|los|las|el|die|der|das)\s|^l['’]/i.test(String(nom ?? '').trim());

export function teteDuChat(nomClan, maison = false) {
  if (maison) return { titre: tr('The clan chat'), champ: tr('Write to the clan') };
  if (francais) return { titre: tr('The %@ chat', duClan(nomClan)), champ: tr('Write to %@', auClan(nomClan)) };
  return { titre: tr(aSonArticle(nomClan) ? '%@ chat' : 'The %@ chat', isole(nomClan)), champ: tr('Write to %@', isole(nomClan)) };
}

export const SAC = '💰';

export const estEncaissement = (texte) => String(texte ?? '').startsWith(`${SAC} `);

// A cash message without its money bag and, when it starts with it, without its author's name.
export function texteEncaissement(texte, auteur) {
  let t = String(texte ?? '').slice(SAC.length).trim();
  for (const nom of [String(auteur ?? '').trim(), String(auteur ?? '').trim().split(/\s+/)[0]]) {
    if (nom && t.startsWith(`${nom} `)) return t.slice(nom.length).trim();
  }
  return t;
}

// What a message offers: remove (captain of the week), report, block.
export function actionsDuMessage(m, { capitaine = false, signaler = false, bloquer = false, signales = new Set() } = {}) {
  const autre = !m.moi && !m.systeme;
  return {
    retirer: capitaine && autre,
    signaler: signaler && autre && !signales.has(m.id),
    bloquer: bloquer && autre && !!m.code,
  };
}

export const lignePourRelancer = (nom) => tr('@%@ come back to work, the clan is watching you.', nom);
export const lignePourEncourager = (nom) => tr('@%@ keep going, you’re holding the clan up.', nom);

export const RAISONS = [
  { cle: 'spam', texte: tr('Spam') },
  { cle: 'insult', texte: tr('Insult') },
  { cle: 'hate', texte: tr('Hate') },
  { cle: 'other', texte: tr('Other') },
];
