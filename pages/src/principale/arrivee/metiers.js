// The job catalogue: 42 precise jobs in 9 families, each tied to one of the
// profile's 13 job ids. [id, French name, English name, job id, lobby (plural), one, line, keywords]
import { JOBS } from './profil.js';

const J = (id, nom, en, job, salle, un, ligne, mots) => ({ id, nom, en, job, salle, un, ligne, mots });

export const FAMILLES = [
  { id: 'agences', nom: 'Agences', job: 'agence', jobs: ['agence'], salle: 'agences', un: 'agence' },
  { id: 'code', nom: 'Code et IA', job: 'saas', jobs: ['saas'], salle: 'codeurs', un: 'codeur' },
  { id: 'vente', nom: 'Vente', job: 'closer', jobs: ['closer'], salle: 'vendeurs', un: 'vendeur' },
  { id: 'marketing', nom: 'Marketing et ads', job: 'media', jobs: ['media'], salle: 'marketeurs', un: 'marketeur' },
  { id: 'contenu', nom: 'Contenu', job: 'crea', jobs: ['crea', 'monteur'], salle: 'créateurs', un: 'créateur' },
  { id: 'ecom', nom: 'E-commerce', job: 'ecom', jobs: ['ecom'], salle: 'e-commerçants', un: 'e-commerçant' },
  { id: 'info', nom: 'Infoprenariat', job: 'form', jobs: ['form'], salle: 'infopreneurs', un: 'infopreneur' },
  { id: 'argent', nom: 'Argent et marchés', job: 'trader', jobs: ['trader', 'immo', 'rep'], salle: 'investisseurs', un: 'investisseur' },
  { id: 'indep', nom: 'Indépendants', job: 'free', jobs: ['free', 'other'], salle: 'indépendants', un: 'indépendant' },
];

export const METIERS = [
  J('smma', 'Agence SMMA', 'SMMA agency', 'agence', 'agences SMMA', 'agence SMMA', 'Tu gères les réseaux et les pubs de tes clients.', ['smma', 'social media', 'agence', 'ads']),
  J('agence_ia', 'Agence IA', 'AI agency', 'agence', 'agences IA', 'agence IA', 'Tu vends de l\'automatisation et des agents IA.', ['ia', 'ai', 'automatisation', 'agents', 'make', 'zapier']),
  J('agence_crea', 'Agence créative', 'Creative agency', 'agence', 'agences créatives', 'agence créative', 'Tu livres des visuels, des vidéos et des marques.', ['creative', 'branding', 'studio']),
  J('agence_web', 'Agence web', 'Web agency', 'agence', 'agences web', 'agence web', 'Tu construis des sites pour tes clients.', ['site', 'web', 'wordpress', 'webflow']),
  J('agence', 'Autre agence', 'Other agency', 'agence', 'agences', 'agence', 'Tu fais tourner une agence de services.', ['agency', 'services', 'clients']),
  J('builder_ia', 'Builder IA', 'AI builder', 'saas', 'builders IA', 'builder IA', 'Tu construis des produits avec Claude et Codex.', ['ia', 'ai', 'claude', 'codex', 'cursor', 'llm']),
  J('dev', 'Développeur', 'Developer', 'saas', 'développeurs', 'développeur', 'Tu écris du code, pour toi ou pour d\'autres.', ['dev', 'developpeur', 'code', 'programmeur', 'software']),
  J('indie', 'Indie hacker', 'Indie hacker', 'saas', 'indie hackers', 'indie hacker', 'Tu lances tes petits produits en solo.', ['indie', 'solo', 'maker', 'side project']),
  J('saas', 'Fondateur SaaS', 'SaaS founder', 'saas', 'fondateurs SaaS', 'fondateur SaaS', 'Tu fais grandir un logiciel par abonnement.', ['saas', 'startup', 'fondateur', 'founder', 'logiciel']),
  J('nocode', 'No-code', 'No-code builder', 'saas', 'no-codeurs', 'no-codeur', 'Tu assembles des outils sans écrire de code.', ['nocode', 'bubble', 'airtable', 'notion']),
  J('closer', 'Closer', 'Closer', 'closer', 'closers', 'closer', 'Tu signes les ventes au téléphone.', ['closing', 'vente', 'sales', 'appels']),
  J('setter', 'Setter', 'Setter', 'closer', 'setters', 'setter', 'Tu prends les rendez-vous des closers.', ['setting', 'prospection', 'dm', 'rendez-vous']),
  J('bizdev', 'Business developer', 'Business developer', 'closer', 'bizdevs', 'bizdev', 'Tu trouves et ouvres de nouveaux comptes.', ['bizdev', 'business', 'b2b', 'prospection', 'sdr']),
  J('media', 'Media buyer', 'Media buyer', 'media', 'media buyers', 'media buyer', 'Tu achètes de la pub et tu la rends rentable.', ['ads', 'pub', 'facebook ads', 'google ads', 'meta']),
  J('growth', 'Growth marketer', 'Growth marketer', 'media', 'growth marketers', 'growth marketer', 'Tu fais grandir les chiffres, test après test.', ['growth', 'acquisition', 'funnel']),
  J('seo', 'SEO', 'SEO', 'media', 'SEO', 'SEO', 'Tu montes des pages dans Google.', ['seo', 'referencement', 'google', 'contenu']),
  J('copy', 'Copywriter', 'Copywriter', 'media', 'copywriters', 'copywriter', 'Tu écris les mots qui font vendre.', ['copy', 'redaction', 'email', 'landing']),
  J('ghost', 'Ghostwriter', 'Ghostwriter', 'media', 'ghostwriters', 'ghostwriter', 'Tu écris pour d\'autres sous leur nom.', ['ghost', 'linkedin', 'posts', 'ecriture']),
  J('cm', 'Community manager', 'Community manager', 'media', 'community managers', 'community manager', 'Tu fais vivre une communauté.', ['community', 'discord', 'skool', 'communaute']),
  J('smm', 'Social media manager', 'Social media manager', 'media', 'social media managers', 'social media manager', 'Tu tiens les comptes d\'une marque.', ['social media', 'instagram', 'tiktok', 'reseaux']),
  J('createur', 'Créateur de contenu', 'Content creator', 'crea', 'créateurs', 'créateur', 'Tu publies et tu vis de ton audience.', ['createur', 'youtube', 'tiktok', 'influence', 'contenu']),
  J('ugc', 'Créateur UGC', 'UGC creator', 'crea', 'créateurs UGC', 'créateur UGC', 'Tu tournes des vidéos pour les marques.', ['ugc', 'video', 'marques']),
  J('monteur', 'Monteur vidéo', 'Video editor', 'monteur', 'monteurs', 'monteur', 'Tu montes les vidéos des autres.', ['montage', 'premiere', 'davinci', 'capcut', 'video']),
  J('designer', 'Designer', 'Designer', 'crea', 'designers', 'designer', 'Tu dessines des interfaces et des marques.', ['design', 'figma', 'ui', 'ux', 'graphiste']),
  J('motion', 'Motion designer', 'Motion designer', 'monteur', 'motion designers', 'motion designer', 'Tu animes des logos et des vidéos.', ['motion', 'after effects', 'animation']),
  J('photo', 'Photographe', 'Photographer', 'crea', 'photographes', 'photographe', 'Tu shootes et tu retouches.', ['photo', 'lightroom', 'retouche']),
  J('ecom', 'E-commerçant', 'E-commerce owner', 'ecom', 'e-commerçants', 'e-commerçant', 'Tu vends tes produits en ligne.', ['ecommerce', 'shopify', 'boutique', 'store']),
  J('drop', 'Dropshipper', 'Dropshipper', 'ecom', 'dropshippers', 'dropshipper', 'Tu vends sans stock, fournisseur en direct.', ['dropshipping', 'dropship', 'aliexpress', 'shopify']),
  J('fba', 'Vendeur Amazon', 'Amazon seller', 'ecom', 'vendeurs Amazon', 'vendeur Amazon', 'Tu vends sur Amazon avec FBA.', ['amazon', 'fba', 'marketplace']),
  J('revente', 'Revendeur', 'Reseller', 'ecom', 'revendeurs', 'revendeur', 'Tu achètes et tu revends.', ['revente', 'vinted', 'sneakers', 'achat revente']),
  J('info', 'Infopreneur', 'Infopreneur', 'form', 'infopreneurs', 'infopreneur', 'Tu vends des formations en ligne.', ['formation', 'infoproduit', 'skool', 'cours']),
  J('coach', 'Coach', 'Coach', 'form', 'coachs', 'coach', 'Tu accompagnes tes clients un par un.', ['coaching', 'accompagnement', 'mentor']),
  J('consult', 'Consultant', 'Consultant', 'form', 'consultants', 'consultant', 'Tu vends ton expertise à la mission.', ['conseil', 'consulting', 'freelance', 'expert']),
  J('trader', 'Trader', 'Trader', 'trader', 'traders', 'trader', 'Tu trades les marchés.', ['trading', 'bourse', 'forex', 'day trading']),
  J('invest', 'Investisseur', 'Investor', 'trader', 'investisseurs', 'investisseur', 'Tu places ton argent sur la durée.', ['investissement', 'actions', 'etf', 'portefeuille']),
  J('crypto', 'Crypto', 'Crypto', 'trader', 'cryptos', 'crypto', 'Tu vis au rythme de la blockchain.', ['crypto', 'bitcoin', 'defi', 'web3']),
  J('immo', 'Investisseur immo', 'Property investor', 'immo', 'investisseurs immo', 'investisseur immo', 'Tu achètes, tu loues, tu revends.', ['immobilier', 'immo', 'location', 'airbnb']),
  J('agent_immo', 'Agent immobilier', 'Real estate agent', 'immo', 'agents immo', 'agent immo', 'Tu fais visiter et tu signes.', ['agent', 'immobilier', 'mandat']),
  J('rep', 'Commercial terrain', 'Field sales rep', 'rep', 'commerciaux', 'commercial', 'Tu vends en rendez-vous, sur la route.', ['commercial', 'terrain', 'representant']),
  J('free', 'Freelance', 'Freelancer', 'free', 'freelances', 'freelance', 'Tu vends tes jours à tes clients.', ['freelance', 'independant', 'malt', 'upwork']),
  J('va', 'Assistant virtuel', 'Virtual assistant', 'free', 'assistants virtuels', 'assistant virtuel', 'Tu gères l\'agenda et les tâches des autres.', ['va', 'assistant', 'administratif']),
  J('brasdroit', 'Bras droit', 'Right hand', 'other', 'bras droits', 'bras droit', 'Tu fais tourner la boîte d\'un autre.', ['bras droit', 'operations', 'ops', 'integrateur']),
];

export const famillesDuMetier = (m) => FAMILLES.find((f) => f.jobs.includes(m?.job)) ?? FAMILLES[FAMILLES.length - 1];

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
  const noms = [normaliser(m.nom), normaliser(m.en)];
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
