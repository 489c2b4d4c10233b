// Preview mode of the bar (an ordinary browser): sample states chosen by
// address parameters. In the application every value here is empty.
import { enApplication } from '../shared/api.js';
import { statutDemo } from '../shared/demo.js';
import { ouvrirOffre, ouvrirQuestion } from './offres.js';
import { textePalier, texteNiveau } from '../shared/journee.js';

const ATTENTES = {
  claude: { outils: ['claude'], nombre: 1 },
  codex2: { outils: ['codex', 'codex'], nombre: 2 },
  mix: { outils: ['claude', 'codex'], nombre: 2 },
};

export function apercuBarre(p) {
  const vide = { escouade: null, musique: null, attente: null, moment: null, ouvert: false, offre: null, question: null, nuit: null, statut: null, fige: false, flags: null };
  if (enApplication) return vide;
  const maintenant = Date.now();
  const r = {
    ...vide,
    statut: statutDemo(p.etat || p.param('demo') || ''),
    fige: p.param('fige') === '1',
    ouvert: p.param('ouvert') === '1',
    attente: ATTENTES[p.param('attente')] ?? null,
    flags: { argent: true, main: true, rendu: true },
    musique: { on: true, volume: 50, style: 'flow', prets: ['flow', 'techno'], joue: 'Flow' },
  };
  if (p.param('nuit')) {
    const profondeur = Math.min(1, Math.max(0, Number(p.param('nuit')) || 0.6));
    r.nuit = { besoin: 7800, reste: Math.round((1 - profondeur) * 7200 / 60) * 60, profondeur };
  }
  if (p.param('special') === '1') {
    r.musique = { ...r.musique, special: { titre: 'Night Drive', artiste: 'Kavro Sound', debut: maintenant / 1000, fin: maintenant / 1000 + 5.2, battement: 0.5, premier: 0, numero: 1 } };
  }
  if (p.param('escouade')) {
    const n = Math.max(1, Number(p.param('escouade')) || 3);
    const debut = maintenant - 20 * 60000;
    const noms = ['Léa Martin', 'Hugo B', 'Nina K', 'Sam T', 'Zoé R'].slice(0, n);
    r.escouade = {
      id: 'apercu', par: 'lea', parNom: 'Léa Martin', etat: 'live', debut, fin: debut + 60 * 60000, minutes: 60, rejointe: true, quittee: false,
      membres: [{ code: 'moi', nom: 'Toi', moi: true, entreA: debut, dedans: true, sortiMinute: null },
        ...noms.map((nom, i) => ({ code: i === 0 ? 'lea' : `m${i}`, nom, moi: false, entreA: debut + i * 120000, dedans: true, sortiMinute: null }))],
    };
  }
  const moment = p.param('moment');
  if (moment === 'palier') r.moment = { genre: 'palier', texte: textePalier(2), son: true };
  if (moment === 'fin') r.moment = { genre: 'fin', r: { de: 0.3, a: 0.55 }, ...texteNiveau({ secondes: 3120, palier: 2, niveau: 7, resteSecondes: 3900 }) };
  if (moment === 'maj') r.moment = { genre: 'maj' };
  if (p.param('rendu')) {
    const faits = Number(p.param('rendu')) || 0;
    r.offre = ouvrirOffre({ retire: Number(p.param('renduSec') ?? 290), faits, apresEcranFini: false, maintenant });
  }
  if (p.param('retour') === '1') r.question = ouvrirQuestion(1830, maintenant);
  return r;
}
