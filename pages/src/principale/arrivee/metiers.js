// The job catalogue: 42 precise jobs in 9 families, each tied to one of the
// profile's 13 job ids. [id, name, job id, lobby (plural), one, line, keywords]: English texts of the
// translation table, shown in the page's language; `en` keeps the English name for the search.
import { tr, trDe, traducteurDe, languePage, selonLangue } from '../../shared/traduction.js';
import { JOBS } from './profil.js';

// `anglais`: the English name and lobby, to know them again in either language.
const J = (id, en, job, salle, un, ligne, mots) => ({
  id, nom: tr(en), en, job, salle: tr(salle), un: trDe('JobOne', un), ligne: tr(ligne), mots, anglais: { nom: en, salle },
});
const F = (id, nom, job, jobs, salle, un) => ({ id, nom: tr(nom), job, jobs, salle: tr(salle), un: tr(un), anglais: { nom, salle } });

export const FAMILLES = [
  F('agences', 'Agencies', 'agence', ['agence'], 'agencies', 'agency'),
  F('code', 'Code and AI', 'saas', ['saas'], 'coders', 'coder'),
  F('vente', 'Sales', 'closer', ['closer'], 'salespeople', 'salesperson'),
  F('marketing', 'Marketing and ads', 'media', ['media'], 'marketers', 'marketer'),
  F('contenu', 'Content', 'crea', ['crea', 'monteur'], 'creators', 'creator'),
  F('ecom', 'E-commerce', 'ecom', ['ecom'], 'e-commerce owners', 'e-commerce owner'),
  F('info', 'Infopreneurship', 'form', ['form'], 'infopreneurs', 'infopreneur'),
  F('argent', 'Money and markets', 'trader', ['trader', 'immo', 'rep'], 'investors', 'investor'),
  F('indep', 'Independents', 'free', ['free', 'other'], 'independents', 'independent'),
];

export const METIERS = [
  J('smma', 'SMMA agency', 'agence', 'SMMA agencies', 'SMMA agency', 'You run your clients’ social media and ads.', ['smma', 'social media', 'agence', 'ads']),
  J('agence_ia', 'AI agency', 'agence', 'AI agencies', 'AI agency', 'You sell automation and AI agents.', ['ia', 'ai', 'automatisation', 'agents', 'make', 'zapier']),
  J('agence_crea', 'Creative agency', 'agence', 'creative agencies', 'creative agency', 'You deliver visuals, videos and brands.', ['creative', 'branding', 'studio']),
  J('agence_web', 'Web agency', 'agence', 'web agencies', 'web agency', 'You build websites for your clients.', ['site', 'web', 'wordpress', 'webflow']),
  J('agence', 'Other agency', 'agence', 'agencies', 'agency', 'You run a services agency.', ['agency', 'services', 'clients']),
  J('builder_ia', 'AI builder', 'saas', 'AI builders', 'AI builder', 'You build products with Claude and Codex.', ['ia', 'ai', 'claude', 'codex', 'cursor', 'llm']),
  J('dev', 'Developer', 'saas', 'developers', 'developer', 'You write code, for yourself or for others.', ['dev', 'developpeur', 'code', 'programmeur', 'software']),
  J('indie', 'Indie hacker', 'saas', 'indie hackers', 'indie hacker', 'You launch your small products solo.', ['indie', 'solo', 'maker', 'side project']),
  J('saas', 'SaaS founder', 'saas', 'SaaS founders', 'SaaS founder', 'You grow subscription software.', ['saas', 'startup', 'fondateur', 'founder', 'logiciel']),
  J('nocode', 'No-code builder', 'saas', 'no-code builders', 'no-code builder', 'You put tools together without writing code.', ['nocode', 'bubble', 'airtable', 'notion']),
  J('closer', 'Closer', 'closer', 'closers', 'closer', 'You close sales on the phone.', ['closing', 'vente', 'sales', 'appels']),
  J('setter', 'Setter', 'closer', 'setters', 'setter', 'You book the closers’ meetings.', ['setting', 'prospection', 'dm', 'rendez-vous']),
  J('bizdev', 'Business developer', 'closer', 'bizdevs', 'bizdev', 'You find and open new accounts.', ['bizdev', 'business', 'b2b', 'prospection', 'sdr']),
  J('media', 'Media buyer', 'media', 'media buyers', 'media buyer', 'You buy ads and make them pay.', ['ads', 'pub', 'facebook ads', 'google ads', 'meta']),
  J('growth', 'Growth marketer', 'media', 'growth marketers', 'growth marketer', 'You grow the numbers, test after test.', ['growth', 'acquisition', 'funnel']),
  J('seo', 'SEO', 'media', 'SEO pros', 'SEO pro', 'You take pages up in Google.', ['seo', 'referencement', 'google', 'contenu']),
  J('copy', 'Copywriter', 'media', 'copywriters', 'copywriter', 'You write the words that sell.', ['copy', 'redaction', 'email', 'landing']),
  J('ghost', 'Ghostwriter', 'media', 'ghostwriters', 'ghostwriter', 'You write for others under their name.', ['ghost', 'linkedin', 'posts', 'ecriture']),
  J('cm', 'Community manager', 'media', 'community managers', 'community manager', 'You keep a community alive.', ['community', 'discord', 'skool', 'communaute']),
  J('smm', 'Social media manager', 'media', 'social media managers', 'social media manager', 'You run a brand’s accounts.', ['social media', 'instagram', 'tiktok', 'reseaux']),
  J('createur', 'Content creator', 'crea', 'creators', 'creator', 'You post and live off your audience.', ['createur', 'youtube', 'tiktok', 'influence', 'contenu']),
  J('ugc', 'UGC creator', 'crea', 'UGC creators', 'UGC creator', 'You shoot videos for brands.', ['ugc', 'video', 'marques']),
  J('monteur', 'Video editor', 'monteur', 'video editors', 'video editor', 'You edit other people’s videos.', ['montage', 'premiere', 'davinci', 'capcut', 'video']),
  J('designer', 'Designer', 'crea', 'designers', 'designer', 'You design interfaces and brands.', ['design', 'figma', 'ui', 'ux', 'graphiste']),
  J('motion', 'Motion designer', 'monteur', 'motion designers', 'motion designer', 'You animate logos and videos.', ['motion', 'after effects', 'animation']),
  J('photo', 'Photographer', 'crea', 'photographers', 'photographer', 'You shoot and retouch.', ['photo', 'lightroom', 'retouche']),
  J('ecom', 'E-commerce owner', 'ecom', 'e-commerce owners', 'e-commerce owner', 'You sell your products online.', ['ecommerce', 'shopify', 'boutique', 'store']),
  J('drop', 'Dropshipper', 'ecom', 'dropshippers', 'dropshipper', 'You sell without stock, straight from the supplier.', ['dropshipping', 'dropship', 'aliexpress', 'shopify']),
  J('fba', 'Amazon seller', 'ecom', 'Amazon sellers', 'Amazon seller', 'You sell on Amazon with FBA.', ['amazon', 'fba', 'marketplace']),
  J('revente', 'Reseller', 'ecom', 'resellers', 'reseller', 'You buy and sell again.', ['revente', 'vinted', 'sneakers', 'achat revente']),
  J('info', 'Infopreneur', 'form', 'infopreneurs', 'infopreneur', 'You sell online courses.', ['formation', 'infoproduit', 'skool', 'cours']),
  J('coach', 'Coach', 'form', 'coaches', 'coach', 'You guide your clients one by one.', ['coaching', 'accompagnement', 'mentor']),
  J('consult', 'Consultant', 'form', 'consultants', 'consultant', 'You sell your expertise by the assignment.', ['conseil', 'consulting', 'freelance', 'expert']),
  J('trader', 'Trader', 'trader', 'traders', 'trader', 'You trade the markets.', ['trading', 'bourse', 'forex', 'day trading']),
  J('invest', 'Investor', 'trader', 'investors', 'investor', 'You invest your money for the long run.', ['investissement', 'actions', 'etf', 'portefeuille']),
  J('crypto', 'Crypto', 'trader', 'crypto people', 'crypto person', 'You live at the blockchain’s pace.', ['crypto', 'bitcoin', 'defi', 'web3']),
  J('immo', 'Property investor', 'immo', 'property investors', 'property investor', 'You buy, you rent out, you sell.', ['immobilier', 'immo', 'location', 'airbnb']),
  J('agent_immo', 'Real estate agent', 'immo', 'estate agents', 'estate agent', 'You show places and you sign.', ['agent', 'immobilier', 'mandat']),
  J('rep', 'Field sales rep', 'rep', 'field sales reps', 'field sales rep', 'You sell in meetings, on the road.', ['commercial', 'terrain', 'representant']),
  J('free', 'Freelancer', 'free', 'freelancers', 'freelancer', 'You sell your days to your clients.', ['freelance', 'independant', 'malt', 'upwork']),
  J('va', 'Virtual assistant', 'free', 'virtual assistants', 'virtual assistant', 'You handle other people’s calendars and tasks.', ['va', 'assistant', 'administratif']),
  J('brasdroit', 'Right hand', 'other', 'right hands', 'right hand', 'You run someone else’s company.', ['bras droit', 'operations', 'ops', 'integrateur']),
];

export const famillesDuMetier = (m) => FAMILLES.find((f) => f.jobs.includes(m?.job)) ?? FAMILLES[FAMILLES.length - 1];

// A lobby's names from the server ({kind, id, family, name, room}): each in the page language when the
// server gave it, else the catalogue's for that job or family, else the server's in the other language.
// `salle` is the plural ("developers"), `une` the singular, `nom` the job's or family's name.
export function nomsDuLobby(l) {
  const local = l?.kind === 'metier' ? METIERS.find((m) => m.id === l.id) : FAMILLES.find((f) => f.id === (l?.family ?? l?.id));
  const texte = (serveur, cleLocale) => selonLangue(serveur && typeof serveur === 'object' ? serveur : {}, local?.[cleLocale] ?? '').trim();
  const une = l?.room && typeof l.room === 'object' ? { fr: l.room.oneFr, en: l.room.oneEn } : null;
  return { nom: texte(l?.name, 'nom'), salle: texte(l?.room, 'salle'), une: texte(une, 'un') };
}

// Another lobby's name as the server writes it, with no id and in either language ("Monteurs vidéo"):
// a name of the page's language as it is; a name of the other language (a job's or family's lobby or
// name, singular or plural) the page's own lobby of it, its first letter as the server wrote it; a
// name the catalogue does not know, as it is.
const sansPluriel = (t) => normaliser(t).split(' ').map((m) => m.replace(/s$/, '')).join(' ');
export function nomDUnAutreLobby(texte) {
  const t = String(texte ?? '');
  if (!normaliser(t)) return t;
  const formes = (entree, langue) => [entree.anglais.salle, entree.anglais.nom].map((x) => traducteurDe(langue).tr(x));
  const catalogue = [...METIERS, ...FAMILLES];
  if (catalogue.some((e) => formes(e, languePage).some((x) => normaliser(x) === normaliser(t)))) return t;
  const autre = languePage === 'fr' ? 'en' : 'fr';
  const entree = catalogue.find((e) => formes(e, autre).some((x) => sansPluriel(x) === sansPluriel(t)));
  if (!entree) return t;
  const premiere = t.trim().charAt(0);
  return premiere !== premiere.toLowerCase() ? entree.salle.charAt(0).toUpperCase() + entree.salle.slice(1) : entree.salle;
}

// The name of a profile's job: its precise job, the one the player wrote, else
// the family of its job id (index `job` of JOBS); "" without a profile.
export function nomDuMetier(profil, { anglais = false } = {}) {
  if (!profil || typeof profil !== 'object') return '';
  const m = METIERS.find((x) => x.id === profil.metier);
  if (m) return anglais ? m.en : m.nom;
  if (profil.metier === 'ecrit' && typeof profil.metierTexte === 'string' && profil.metierTexte.trim()) return profil.metierTexte.trim();
  const job = JOBS[profil.job];
  return (FAMILLES.find((f) => f.jobs.includes(job)) ?? FAMILLES[FAMILLES.length - 1]).nom;
}

// Search: accents removed, lower case, every run outside a–z, 0–9 and "&" one blank.
export function normaliser(t) {
  return String(t ?? '').normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase().replace(/[^a-z0-9&]+/g, ' ').trim();
}

export function scoreMetier(m, texte) {
  const q = normaliser(texte);
  if (!q) return 0;
  // The name in both languages, whatever the page's language.
  const noms = [normaliser(m.nom), normaliser(m.en), normaliser(traducteurDe('fr').tr(m.en))];
  const mots = m.mots.map(normaliser);
  if (noms.some((n) => n.startsWith(q))) return 4;
  if (mots.some((k) => k.startsWith(q))) return 3;
  if (noms.some((n) => n.split(' ').some((w) => w.startsWith(q)))) return 2;
  if (q.length >= 4 && mots.some((k) => k.includes(q))) return 1;
  return 0;
}

export function chercherMetiers(texte, catalogue = METIERS) {
  return catalogue.map((m, i) => ({ m, i, s: scoreMetier(m, texte) })).filter((x) => x.s > 0)
    .sort((a, b) => b.s - a.s || a.i - b.i).slice(0, 6).map((x) => x.m);
}

// A job written by the user joins the job group of the best-scoring job ("other" when none scores).
export function groupeDuTexte(texte, catalogue = METIERS) {
  const q = normaliser(texte);
  const morceaux = [q, ...q.split(' ').filter((w) => w.length >= 3)];
  let meilleur = null;
  let score = 0;
  for (const m of catalogue) {
    const s = morceaux.reduce((t, x) => t + scoreMetier(m, x), 0);
    if (s > score) {
      meilleur = m;
      score = s;
    }
  }
  return meilleur ? meilleur.job : 'other';
}
