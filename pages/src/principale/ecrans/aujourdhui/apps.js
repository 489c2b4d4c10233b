// Apps and sites of the day, the call apps, and the add-an-app popover's catalogue.
import { initiales, isole } from '../../../shared/formats.js';
import { tr } from '../../../shared/traduction.js';

// Browsers by the names the core gives them (the known-app list, the desktop entry's
// name of the others), and by executable name.
const NOMS_NAVIGATEURS = [
  'Google Chrome', 'Microsoft Edge', 'Brave Browser', 'Arc', 'Vivaldi', 'Opera', 'Opera GX', 'Comet', 'DuckDuckGo',
  'Firefox', 'Zen', 'Chromium', 'Safari', 'LibreWolf', 'SigmaOS', 'Tor Browser',
];
const EXECUTABLES_NAVIGATEURS = [
  'chrome', 'google-chrome', 'chromium', 'chromium-browser', 'msedge', 'brave', 'brave-browser', 'firefox', 'firefox-esr',
  'vivaldi', 'opera', 'librewolf', 'zen',
];
const NAVIGATEURS = new Set([...NOMS_NAVIGATEURS, ...EXECUTABLES_NAVIGATEURS].map((n) => n.toLowerCase()));

export const estNavigateur = (nom) => {
  const n = String(nom ?? '').trim().toLowerCase();
  return NAVIGATEURS.has(n) || NAVIGATEURS.has(n.replace(/\.exe$/, ''));
};

// A site: the name before any " · ", with a dot and no blank, its "www" label removed, lower case.
export function siteDe(nom) {
  const t = String(nom ?? '').split(' · ')[0].trim();
  if (!t.includes('.') || /\s/.test(t)) return null;
  return t.toLowerCase().replace(/^www\./, '');
}

const parTemps = (a, b) => b.secondes - a.secondes || a.nom.localeCompare(b.nom);

// The day's apps with the browsers' time replaced by the sites visited; what the browsers
// hold beyond those sites (300 s or more) shows as "<top browser> · autres sites".
export function appsJour(apps, sites) {
  const navigateurs = (apps ?? []).filter((a) => estNavigateur(a.nom));
  const autres = (apps ?? []).filter((a) => !estNavigateur(a.nom) && a.secondes > 0);
  const parSite = new Map();
  for (const s of sites ?? []) {
    const site = siteDe(s.nom);
    if (site && s.secondes > 0) parSite.set(site, (parSite.get(site) ?? 0) + s.secondes);
  }
  const sortie = [...autres.map((a) => ({ nom: a.nom, secondes: a.secondes })), ...[...parSite].map(([nom, secondes]) => ({ nom, secondes, site: true }))];
  const enNavigateur = navigateurs.reduce((t, a) => t + a.secondes, 0);
  const surSites = [...parSite.values()].reduce((t, s) => t + s, 0);
  if (navigateurs.length && enNavigateur - surSites >= 300) {
    const premier = navigateurs.slice().sort(parTemps)[0];
    sortie.push({ nom: tr('%@ · other sites', isole(premier.nom)), secondes: enNavigateur - surSites });
  }
  return sortie.sort(parTemps);
}

// Call apps, by name or host.
const APPELS = [
  ['Zoom', 'zoom.us', 'zoom.com'], ['Google Meet', 'meet.google.com'], ['Microsoft Teams', 'teams.microsoft.com', 'teams.live.com'],
  ['Aircall', 'aircall.io'], ['Ringover', 'ringover.com'], ['Whereby', 'whereby.com'], ['Webex', 'webex.com'], ['Skype', 'skype.com'],
];
export function appDAppel(nom) {
  const n = String(nom ?? '').trim().toLowerCase();
  const site = siteDe(nom);
  for (const [app, ...hotes] of APPELS) {
    if (n === app.toLowerCase() || n.startsWith(`${app.toLowerCase()} `)) return app;
    if (site && hotes.some((h) => site === h || site.endsWith(`.${h}`))) return app;
  }
  return null;
}

// The add-an-app catalogue: 35 well-known work apps, each with its brand colour.
export const CATALOGUE = [
  ['Google Docs', '#4285F4'], ['Google Sheets', '#0F9D58'], ['Google Slides', '#F4B400'], ['Microsoft Word', '#2B579A'],
  ['Microsoft Excel', '#217346'], ['Microsoft PowerPoint', '#B7472A'], ['Gmail', '#EA4335'], ['Microsoft Outlook', '#0078D4'],
  ['Slack', '#611F69'], ['Microsoft Teams', '#6264A7'], ['Zoom', '#2D8CFF'], ['Google Meet', '#00897B'],
  ['WhatsApp', '#25D366'], ['Discord', '#5865F2'], ['Figma', '#F24E1E'], ['Canva', '#00C4CC'],
  ['Adobe Photoshop', '#31A8FF'], ['Adobe Illustrator', '#FF9A00'], ['HubSpot', '#FF7A59'], ['Salesforce', '#00A1E0'],
  ['Pipedrive', '#017737'], ['Stripe', '#635BFF'], ['Shopify', '#5E8E3E'], ['Notion', '#5F5E5A'],
  ['Trello', '#0079BF'], ['Asana', '#F06A6A'], ['Linear', '#5E6AD2'], ['Jira', '#0052CC'],
  ['ClickUp', '#7B68EE'], ['ChatGPT', '#10A37F'], ['Claude', '#D97757'], ['Gemini', '#8E75B2'],
  ['Code', '#007ACC'], ['Cursor', '#3B3B3B'], ['Airtable', '#18BFFF'],
].map(([nom, couleur]) => ({ nom, couleur, initiales: initiales(nom) }));

const sansAccents = (t) => String(t ?? '').normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();

// The catalogue without the apps already counted or added, filtered by the query.
export function chercherApps(requete, deja = []) {
  const exclues = new Set(deja.map((n) => String(n).toLowerCase()));
  const q = sansAccents(requete).trim();
  return CATALOGUE.filter((a) => !exclues.has(a.nom.toLowerCase()) && (!q || sansAccents(a.nom).includes(q)));
}

export const texteAucuneApp = (requete) => tr('No app found for “%@”', requete);

// The popover under the clicked element, in the window's 1200-pixel-wide coordinates.
export function placementPopover(boite, hauteurFenetre) {
  return {
    top: Math.min(boite.bottom + 8, hauteurFenetre - 470),
    left: Math.max(16, Math.min(boite.right - 380, 804)),
  };
}
