// The screens the language checks open: every screen, view, overlay and moment of the main
// page's preview, and the bar's, menu's and red screen's previews. `adresse` is the page and its
// preview parameters (the language is added), `attendre` what shows once it is drawn, `puis`
// the clicks that lead to a view.

const cliquer = (...selecteurs) => async (page) => {
  for (const s of selecteurs) {
    await page.locator(s).first().click();
    await page.waitForTimeout(120);
  }
};

const principale = (nom, requete, attendre = '[data-test=cadre], [data-test=cadre-simple]', puis = null, champs = {}) => ({
  groupe: 'main page', nom, adresse: `index.html?fige=1&${requete}`, attendre, puis, ...champs,
});

const VUES_PROGRESSION = ['jour', 'barres', 'heures', 'mois', 'records', 'outils', 'saison'];
const PANNEAUX_REGLAGES = ['metier', 'objectif', 'clan', 'alarme', 'compte', 'bloques', 'admin', 'ecrire'];
const VOLETS = ['timer', 'sound', 'alerts', 'lang', 'privacy', 'account', 'updates', 'help'];
const ETAPES_ENTREE = ['video', 'accueil', 'rejoindre', 'creer', 'clans-ouverts', 'compte', 'verifier', 'connexion', 'oubli', 'oubli-code', 'regles', 'epingler', 'souris', 'objectif', 'pret', 'attente'];
const ETAPES_ARRIVEE = ['ob1', 'ob2', 'ob6', 'ob7', 'compte'];
const CARTES = ['me', 'clan', 'week', 'day', 'room', 'invitation-moi', 'invitation-clan'];
const ETATS_DU_COMPTEUR = ['reunion', 'rouge', 'pause', 'pause-seule', 'note-pause', 'off', 'off-demain', 'note-travail', 'off-note'];

export const VISITES = [
  // ---------- main page: screens ----------
  principale('today', 'page=today', '[data-test=aujourdhui]'),
  ...ETATS_DU_COMPTEUR.map((e) => principale(`today (${e})`, `page=today&etat=${e}`, '[data-test=aujourdhui]')),
  principale('today, first day', 'page=today&etat=nouveau', '[data-test=cadre]'),
  principale('today, offline', 'page=today&hors=noNetwork', '[data-test=aujourdhui]'),
  principale('today, offline for long', 'page=today&hors=long', '[data-test=aujourdhui]'),
  principale('today, day sheet', 'page=today', '[data-test=aujourdhui]', cliquer('[data-test=voir-journee]')),
  principale('clan', 'page=clan', '[data-test=clan]'),
  principale('clan, member drawer', 'page=clan', '[data-test=clan]', cliquer('[data-code=LEA00002] button.corps')),
  principale('clan, full house', 'page=clan&etat=maison-pleine', '[data-test=clan]'),
  principale('clan, 61 members', 'page=clan&etat=61-membres', '[data-test=clan]'),
  principale('clan, without a clan', 'page=clan&etat=sans-clan', '[data-test=clan]'),
  principale('clan, chat', 'page=clan', '[data-test=clan]', async (page) => { await page.evaluate(() => window.dispatchEvent(new CustomEvent('kavro-discussion'))); await page.waitForTimeout(300); }),
  principale('clan, look', 'page=clan', '[data-test=clan]', cliquer('[data-test=personnaliser]')),
  principale('lobby', 'page=salle', '[data-test=salle]'),
  principale('lobby, empty', 'page=salle&etat=salle-vide', '[data-test=salle]'),
  ...VUES_PROGRESSION.map((v) => principale(`progression, ${v}`, 'page=week', '[data-test=progression]', cliquer(`[data-test=vue-${v}]`))),
  principale('progression, saison, no season', 'page=week&etat=sans-saison', '[data-test=progression]', cliquer('[data-test=vue-saison]')),
  principale('progression, previous week', 'page=week', '[data-test=progression]', cliquer('[data-test=vue-barres]', '[data-test=semaine-avant]')),
  principale('progression, an empty day', 'page=week', '[data-test=progression]', cliquer('[data-test=vue-jour]', '[data-test=jour-avant]')),
  principale('season', 'page=season', '[data-test=cadre]'),
  principale('profile', 'page=profil', '[data-test=profil]'),
  ...PANNEAUX_REGLAGES.map((p) => principale(`settings, ${p}`, 'page=set&etat=admin', '[data-test=reglages][data-lu="1"]', cliquer(`[data-test=panneau-${p}]`))),
  ...VOLETS.map((v) => principale(`more settings, ${v}`, 'page=set&etat=admin', '[data-test=reglages][data-lu="1"]',
    cliquer('[data-test=panneau-compte]', '[data-test=contenu-compte] [data-test=plus-de-reglages]', `[data-test=volet-${v}]`))),
  principale('more settings, rules', 'page=set&etat=admin', '[data-test=reglages][data-lu="1"]',
    cliquer('[data-test=panneau-compte]', '[data-test=contenu-compte] [data-test=plus-de-reglages]', '[data-test=volet-help]', '[data-test=voir-regles]')),

  // ---------- main page: overlays and moments ----------
  principale('day verdict, won', 'ov=verdict', '[data-test=cadre]', null, { pause: 3200 }),
  principale('day verdict, won, the whole verdict', 'ov=verdict', '[data-test=cadre]', async (page) => {
    await page.waitForTimeout(3000);
    await page.getByRole('button').filter({ hasText: /bilan|verdict/i }).first().click().catch(() => {});
  }),
  principale('day verdict, lost', 'etat=verdict-perdu&ov=verdict', '[data-test=cadre]', null, { pause: 600 }),
  principale('share card of the day', 'ov=proof', '[data-test=cadre]'),
  ...['niveau10', 'semaine', 'carte', 'soir', 'bilan'].map((ov) => principale(`progression overlay ${ov}`, `ov=${ov}`, '[data-test=cadre]', null, { pause: 600 })),
  ...['maj', 'saison', 'soir', 'semaine'].map((m) => principale(`moment ${m}`, `moment=${m}`, '[data-test=cadre]', null, { pause: 2000 })),
  ...CARTES.map((c) => principale(`card ${c}`, `carte=${c}`, '[data-test=cadre]', null, { pause: 600 })),
  ...CARTES.slice(0, 5).map((c) => principale(`card ${c}, story`, `carte=${c}&format=story`, '[data-test=cadre]', null, { pause: 600 })),
  principale('squad end', 'page=salle&etat=escouade-finie', '[data-test=cadre]', null, { pause: 600 }),
  principale('cash modal', 'page=today', '[data-test=aujourdhui]', cliquer('[data-test=bouton-cash]')),
  principale('add an app', 'page=today', '[data-test=aujourdhui]', cliquer('[data-test=ajouter-app]')),
  ...['forcee', 'echec', 'encours', 'prete', 'arrivee'].map((m) => principale(`update ${m}`, `maj=${m}`, '[data-test=cadre]')),
  ...['noNetwork', 'unreachable', 'long', 'server'].map((h) => principale(`offline ${h}`, `page=clan&hors=${h}`, '[data-test=cadre]')),

  // ---------- main page: arrival and entry ----------
  principale('arrival, new user', 'etat=nouveau&arrivee=1', '[data-test=cadre]'),
  principale('arrival, returning user', 'arrivee=revenant', '[data-test=cadre]'),
  principale('arrival, done again', 'arrivee=refaire', '[data-test=cadre]'),
  ...ETAPES_ARRIVEE.map((e) => principale(`arrival step ${e}`, `etat=nouveau&arrivee=${e}`, '[data-test=cadre]')),
  ...ETAPES_ENTREE.map((e) => principale(`entry ${e}`, `page=entree:${e}`, '[data-test=cadre-simple]')),

  // ---------- the bar ----------
  ...['', 'etat=rouge', 'etat=note-pause', 'etat=off', 'etat=off-demain', 'etat=perdu', 'etat=reunion', 'etat=pause-seule', 'etat=note-travail',
    'etat=off-note', 'etat=note-clan-debut', 'etat=note-clan-charbon', 'etat=note-clan-depasse', 'etat=note-clan-demande', 'etat=note-clan-acceptee',
    'etat=note-clan-citation', 'etat=note-clan-retour', 'etat=note-ia', 'etat=aucune&nuit=0.7', 'attente=mix', 'attente=1', 'ouvert=1', 'ouvert=1&etat=pause',
    'ouvert=1&etat=off', 'ouvert=1&etat=aucune', 'rendu=1&renduSec=400', 'rendu=3', 'retour=1', 'moment=fin&etat=aucune', 'special=1', 'escouade=4',
    'escouade=2&ouvert=1'].map((q) => ({
    groupe: 'bar', nom: `bar ${q || 'session'}`, adresse: `barre.html?fige=1&${q}`, attendre: '[data-test=pilule], [data-test=panneau], [data-test=offre], [data-test=question], [data-test=moment], [data-test=special], [data-test=escouade]',
    taille: { width: 520, height: 380 },
  })),

  // ---------- the menu ----------
  ...['', 'etat=absent&maj=1', 'etat=off', 'etat=off-demain', 'etat=pause', 'etat=reunion', 'etat=aucune'].map((q) => ({
    groupe: 'menu', nom: `menu ${q || 'session'}`, adresse: `menu.html?${q}`, taille: { width: 360, height: 520 },
  })),

  // ---------- the red screen ----------
  ...['', 'etat=clavier&forme=starter', 'forme=starter', 'forme=brokieos', 'etat=fini&retire=240', 'etat=fini', 'vannes=0', 'calme=1'].map((q) => ({
    groupe: 'red screen', nom: `red screen ${q || 'base'}`, adresse: `rouge.html?${q}`, attendre: '[data-test=ecran]', taille: { width: 1280, height: 800 },
  })),
];
