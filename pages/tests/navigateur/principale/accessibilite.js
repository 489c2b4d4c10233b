// Accessibility of every screen and overlay of the main page, in the dark and the light theme:
// axe-core's colour-contrast (body text 4.5:1, large text 3:1) and button-name rules, the trophy
// room's frames included as the main page shows them. A violation names its place and theme.
import AxeBuilder from '@axe-core/playwright';
import { apercu, enJournee } from './aide.js';

const REGLES = ['color-contrast', 'button-name'];

const clic = (selecteur) => async (page) => { await page.locator(selecteur).first().click(); };
const vue = (cle) => async (page) => {
  await page.locator(`[data-test=vue-${cle}]`).click();
  await page.locator(`[data-test=progression][data-vue=${cle}]`).waitFor();
};
const panneau = (p) => async (page) => {
  await page.locator(`[data-test=panneau-${p}]`).click();
  await page.locator(`[data-test=contenu-${p}]`).waitFor();
};
const volet = (v) => async (page) => { await page.locator(`[data-test=volet-${v}]`).click(); };
// A trophy-room frame once its screen has drawn its buttons.
const cadre = (lieu) => (page) => page.frameLocator(`[data-test=cadre-identite-${lieu}]`).locator('button').first();

// Each visit opens the page once (its address), then looks at one place after another:
// [name, what to do to get there (optional), what shows once it is there].
const VISITES = [
  ['?page=today', [
    ['QG', null, '[data-test=aujourdhui]'],
    ['QG, day detail sheet', clic('[data-test=agents]'), '[data-test=feuille]'],
  ]],
  ['?page=today&hors=noNetwork&maj=prete', [['QG offline, update ready', null, '[data-test=banniere]']]],
  ['?page=clan', [
    ['Clan', null, '[data-test=ligne-membre]'],
    ['Clan, member drawer', clic('[data-code=LEA00002] button.corps'), '[data-test=tiroir-nom]'],
  ]],
  ['?page=clan', [['Crest forge', clic('[data-test=personnaliser]'), cadre('forge')]]],
  ['?page=clan&etat=sans-clan', [['Clan without a clan', null, '[data-test=clan]']]],
  ['?page=clan&etat=sans-clan&identite=vitrine', [['Clans showcase', null, cadre('clan')]]],
  ['?page=salle', [['Lobby', null, '[data-test=salle]']]],
  ['?page=week', [['Progression › Trophées (the trophy room)', clic('[data-test=vue-trophees]'), cadre('season')]]],
  ['?page=week', [
    ['Progression › Jour', null, '[data-test=vue-jour-contenu]'],
    ['Progression › Semaine', vue('barres'), '[data-test=vue-barres-contenu]'],
    ['Progression › Heure par heure', vue('heures'), '[data-test=vue-heures-contenu]'],
    ['Progression › Mois', vue('mois'), '[data-test=total-mois]'],
    ['Progression › Records', vue('records'), '[data-test=vue-records-contenu]'],
    ['Progression › Outils', vue('outils'), '[data-test=vue-outils-contenu]'],
    ['Progression › Saison', vue('saison'), '[data-test=route-niveaux] li'],
  ]],
  ['?page=season', [['Trophy room', null, cadre('season')]]],
  ['?page=profil', [['Profile', null, '[data-test=profil]']]],
  ['?page=set&etat=admin', [
    ['Réglages › Métier', null, '[data-test=reglages][data-lu="1"] [data-test=contenu-metier]'],
    ['Réglages › Objectif', panneau('objectif'), '[data-test=contenu-objectif]'],
    ['Réglages › Ce que le clan voit', panneau('clan'), '[data-test=contenu-clan]'],
    ['Réglages › Alarme', panneau('alarme'), '[data-test=contenu-alarme]'],
    ['Réglages › Joueurs bloqués', panneau('bloques'), '[data-test=contenu-bloques]'],
    ['Réglages › Admin', panneau('admin'), '[data-test=contenu-admin]'],
    ['Réglages › Un bug ?', panneau('ecrire'), '[data-test=contenu-ecrire]'],
    ['Réglages › Compte', panneau('compte'), '[data-test=contenu-compte]'],
    ['Plus de réglages › Minuteur', clic('[data-test=contenu-compte] [data-test=plus-de-reglages]'), '[data-test=fenetre-reglages]'],
    ['Plus de réglages › Sons', volet('sound'), '[data-test=contenu-volet-sound]'],
    ['Plus de réglages › Alertes', volet('alerts'), '[data-test=contenu-volet-alerts]'],
    ['Plus de réglages › Langue', volet('lang'), '[data-test=contenu-volet-lang]'],
    ['Plus de réglages › Confidentialité', volet('privacy'), '[data-test=contenu-volet-privacy]'],
    ['Plus de réglages › Compte', volet('account'), '[data-test=contenu-volet-account]'],
    ['Plus de réglages › Mises à jour', volet('updates'), '[data-test=contenu-volet-updates]'],
    ['Plus de réglages › Aide', volet('help'), '[data-test=contenu-volet-help]'],
  ]],
  ['?ov=verdict', [
    ['Won day verdict, cards', null, '[data-test=cartes-gagnees]'],
    ['Won day verdict, all of it', clic('[data-test=tout-le-bilan]'), '[data-test=bilan-jour]'],
  ]],
  ['?etat=verdict-perdu&ov=verdict', [['Lost day verdict', null, '[data-test=bilan-jour]']]],
  ['?ov=semaine', [['Week verdict', null, '[data-test=verdict-semaine]']]],
  ['?ov=carte', [['Week verdict card', null, '[data-test=carte-semaine]']]],
  ['?ov=bilan', [['Season recap', null, '[data-test=bilan-saison]']]],
  ['?ov=niveau10', [['Level 10', null, '[data-test=lancer-escouade]']]],
  ['?ov=soir', [['Season\'s last evening', null, '[data-test=dernier-soir]']]],
  ['?moment=saison', [['Moment: season start', null, '[data-test=debut-saison]']]],
  ['?moment=soir', [['Moment: truth of the evening', null, '[data-test=verite]']]],
  ['?moment=semaine', [['Moment: truth of the week', null, '[data-test=verite]']]],
  ['?etat=escouade-finie', [['End of a squad', null, '[data-test=fin-escouade]']]],
  ['?page=profil&carte=me', [['Share card: me', null, '[data-test=partage]']]],
  ['?page=clan&carte=clan&format=square', [['Share card: clan, square', null, '[data-test=partage]']]],
  ['?page=week&carte=week', [['Share card: week', null, '[data-test=partage]']]],
  ['?carte=day', [['Share card: day', null, '[data-test=partage]']]],
  ['?page=salle&carte=room', [['Share card: lobby rank', null, '[data-test=partage]']]],
  ['?carte=invitation-clan', [['Invitation card', null, '[data-test=partage], [data-test=invitation]']]],
  ['?page=today', [
    ['Add-an-app popover', clic('[data-test=ajouter-app]'), '[data-test=ajouter-app-pop]'],
  ]],
  ['?page=encaisse', [['Cash modal', null, '[data-test=modale-encaisse]']]],
  ['?maj=forcee', [['Forced update', null, '[data-test=maj-forcee]']]],
  ['?page=clan&hors=noNetwork', [['Offline banner', null, '[data-test=bandeau-hors-ligne]']]],
  ['?etat=nouveau', [
    ['Arrival › Ton métier', null, '[data-test=arrivee]'],
  ]],
  ['?etat=nouveau&arrivee=compte', [['Arrival › Ton compte', null, '[data-test=arrivee]']]],
  ...['accueil', 'rejoindre', 'creer', 'clans-ouverts', 'compte', 'connexion', 'regles', 'souris', 'objectif', 'pret', 'attente']
    .map((e) => [`?page=entree:${e}`, [[`Entry › ${e}`, null, '[data-test=entree]']]]),
];

async function regarder(page, nom, theme) {
  await page.evaluate(() => document.fonts.ready);
  const r = await new AxeBuilder({ page }).withRules(REGLES).analyze();
  return r.violations.flatMap((v) => v.nodes.map((n) => `${nom} [${theme}] ${v.id}: ${n.target.join(' › ')} — ${(n.any[0]?.message ?? n.failureSummary ?? '').split('\n')[0]}`));
}

// Each place is looked at in both themes, the page switching its colour scheme in place.
async function parcours({ page, adresse }) {
  const defauts = [];
  for (const [requete, lieux] of VISITES) {
    await apercu(page, adresse, `${requete}${requete.includes('?') ? '&' : '?'}fige=1`);
    for (const [nom, aller, pret] of lieux) {
      try {
        if (aller) await aller(page);
        await (typeof pret === 'function' ? pret(page) : page.locator(pret).first()).waitFor({ timeout: 15000 });
      } catch (e) {
        // Not reached: said, and the visit's other places are skipped.
        defauts.push(`${nom} not reached: ${e.message.split('\n')[0]}`);
        break;
      }
      for (const theme of ['dark', 'light']) {
        await page.emulateMedia({ reducedMotion: 'reduce', colorScheme: theme });
        defauts.push(...await regarder(page, nom, theme));
      }
      await page.emulateMedia({ reducedMotion: 'reduce', colorScheme: 'dark' });
    }
  }
  if (defauts.length) throw new Error(`${defauts.length} violation(s):\n     ${defauts.join('\n     ')}`);
}

export const verifications = enJournee([
  ['main page: accessibility (axe: contrast, button names) of every screen and overlay, dark and light themes', parcours],
]);
