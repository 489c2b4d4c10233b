import { beforeEach, describe, expect, it, vi } from 'vitest';
import { stockageMemoire } from './aide.js';
import { blocsOfferts, blocsDuFormat, blocsChoisis, basculerBloc, choixStockes, garderChoix, nomDeFichier, nomDImage, nomDInvitation, nomPourLeCoeur, texteDePartage, titreDeCarte, accroches, TEXTES_IMAGE } from '../../../src/principale/partage/cartes.js';
import { lienDuClan, avecParrainage, hoteDuServeur, texteInvitation } from '../../../src/principale/partage/liens.js';
import { regleDuParrainage } from '../../../src/principale/partage/parrainage.js';
import { donneesDeCarte } from '../../../src/principale/partage/donnees.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

const REF = 'Ab12Cd34Ef56Gh78';

describe('links', () => {
  it.each([
    ['https://kavro.app/', 'FORGE1', '', 'kavro.app/c/FORGE1'],
    [' http://127.0.0.1:8080 ', 'FORGE1', REF, `127.0.0.1:8080/c/FORGE1?de=${REF}`],
    ['https://kavro.app', 'FORGE1', REF.slice(1), 'kavro.app/c/FORGE1'],
    ['https://kavro.app', 'FORGE1', `${REF.slice(1)}!`, 'kavro.app/c/FORGE1'],
  ])('%s + %s + ref %s', (serveur, code, ref, lien) => expect(lienDuClan(serveur, code, ref)).toBe(lien));
  it('a card adds its kind; a link with "?" or without "/c/" stays as it is', () => {
    expect(lienDuClan('https://kavro.app', 'F', REF, 'week')).toBe(`kavro.app/c/F?de=${REF}&n=week`);
    expect(avecParrainage('kavro.app/c/F?x=1', REF)).toBe('kavro.app/c/F?x=1');
    expect(avecParrainage('kavro.app/u/cam', REF)).toBe('kavro.app/u/cam');
    expect(hoteDuServeur('kavro-app://localhost/')).toBe('localhost');
  });
  it('invitation texts: "clan " is not doubled', () => {
    expect(texteInvitation('Forge', 'kavro.app/c/F')).toBe('Rejoins mon clan Forge sur Kavro, il compte nos vraies heures de travail et nous classe chaque jour : kavro.app/c/F');
    expect(texteInvitation('Clan de Camille', 'l')).toMatch(/^Rejoins mon Clan de Camille sur Kavro/);
    expect(texteInvitation('Forge', 'l', 'en')).toBe('Join my clan Forge on Kavro, it counts our real work hours and ranks us every day: l');
  });
});

describe('referral rule', () => {
  it('the needed count comes from the referral state, else the config; the invited count is capped', () => {
    expect(regleDuParrainage({ clan: { needed: 3, invited: 5 } })).toBe('Invite 3 amis sur Kavro pour créer ton clan (3 sur 3)');
    expect(regleDuParrainage(null, 1, true)).toBe('Invite 1 ami sur Kavro pour créer ton clan (0 sur 1). Rejoins d\'abord un clan, puis partage ton lien d\'invitation.');
  });
});

describe('share cards', () => {
  beforeEach(() => stockageMemoire());
  const semaine = { clan: 'Forge', membresClan: 5, rangClan: 3, joursTravailles: 4, joursEcoules: 5, meilleurJour: 30000, meilleurJourTexte: '8 h 20', trophees: 12, tropheesTotal: 76 };

  it('the clan rank is offered in the top half only', () => {
    expect(blocsOfferts('week', semaine).map((b) => b.texte)).toEqual(['3e sur 5 dans Forge', '4 jours sur 5', 'Meilleure journée 8 h 20', '12 trophées sur 76']);
    expect(blocsOfferts('week', { ...semaine, rangClan: 4 }).map((b) => b.id)).toEqual(['jours', 'best', 'tro']);
  });
  it('story holds 3 blocks, square 2 without medals, bars, podium and faces', () => {
    const clan = { membresClan: 4, classes: 4, records: true };
    expect(blocsChoisis('clan', 'story', clan)).toEqual(['pod', 'per', 'vis']);
    expect(blocsDuFormat('clan', 'square', clan).map((b) => b.id)).toEqual(['per', 'rec']);
    expect(blocsChoisis('clan', 'square', clan)).toEqual(['per', 'rec']);
    expect(blocsChoisis('me', 'story', { tropheesTotal: 76, trophees: 3, meilleureSemaine: 7200, rangSaison: 2, joueursSaison: 90 })).toEqual(['tro', 'arc', 'sem']);
    expect(blocsChoisis('week', 'square', semaine, ['best', 'gone', 'tro', 'jours'])).toEqual(['best', 'tro']);
  });
  it('ticking adds only with room; unticking removes', () => {
    expect(basculerBloc(['a', 'b'], 'c', 'square')).toEqual(['a', 'b']);
    expect(basculerBloc(['a', 'b'], 'c', 'story')).toEqual(['a', 'b', 'c']);
    expect(basculerBloc(['a', 'b'], 'a', 'square')).toEqual(['b']);
  });
  it('choices are kept per kind in local storage; the clan background needs a clan', () => {
    expect(choixStockes('clan', { avecClan: true })).toEqual({ format: 'story', fond: 'clan', blocs: null });
    garderChoix('week', { format: 'square', fond: 'clan', blocs: ['best'] });
    expect(localStorage.getItem('kavro.f339.week.format')).toBe('square');
    expect(choixStockes('week', { avecClan: false })).toEqual({ format: 'square', fond: 'dark', blocs: ['best'] });
    expect(choixStockes('week', { avecClan: true }).fond).toBe('clan');
  });
  it('file names, and the name the core gets', () => {
    expect(nomDeFichier('clan', 'story', 'Café Crème L\'Été')).toBe('Kavro-Café-Crème-L-Été-clan-story');
    expect(nomDInvitation('story', 'Café Crème L\'Été')).toBe('Kavro-Cafe-Creme-L-Ete-story');
    expect(nomPourLeCoeur(nomDeFichier('clan', 'story', 'Café Crème L\'Été'))).toBe('Kavro-Cafe-Creme-L-Ete-clan-story');
    expect(nomDeFichier('week', 'square', ' !! ')).toBe('Kavro-carte-semaine-carre');
    expect(nomPourLeCoeur('Kavro-Zoë-😀-journee-story')).toBe('Kavro-Zoe-journee-story');
  });
  // The core keeps 64 characters: a long name is cut before the kind and format words.
  it.each([
    ['clan', 'story', 'Café Crème L\'Été', false, 'Kavro-Cafe-Creme-L-Ete-clan-story'],
    ['clan', 'story', 'Café Crème L\'Été', true, 'Kavro-Cafe-Creme-L-Ete-story'],
    ['clan', 'square', 'Les Infatigables du La', false, 'Kavro-Les-Infatigables-du-La-clan-carre'],
    ['me', 'story', 'Marie-Alexandrine de La Rochefoucauld-Montmorency', false, 'Kavro-Marie-Alexandrine-de-La-Rochefoucauld-Montmore-carte-story'],
    ['clan', 'square', 'Ω'.repeat(22), false, 'Kavro-carte-clan-carre'],
    ['clan', 'story', 'a-'.repeat(40), true, `Kavro-${'a-'.repeat(26)}story`],
  ])('the picture of a %s %s card of %j (invitation %s) is saved as %s', (genre, format, nom, invitation, attendu) => {
    const n = nomDImage(genre, format, nom, { invitation });
    expect(n).toBe(attendu);
    expect(n.length).toBeLessThanOrEqual(64);
    expect(n).toMatch(/^[A-Za-z0-9-]+$/);
  });
  // The words of a picture's name are the page's language; the name the core gets is plain ASCII either way.
  it.each([
    ['en', 'week', 'story', 'Camille Durand', false, 'Kavro-Camille-Durand-week-story'],
    ['en', 'day', 'square', 'Camille Durand', false, 'Kavro-Camille-Durand-day-square'],
    ['en', 'room', 'story', ' !! ', false, 'Kavro-card-room-story'],
    ['en', 'me', 'square', 'Zoë', false, 'Kavro-Zoe-card-square'],
    ['en', 'clan', 'square', 'Forge', true, 'Kavro-Forge-square'],
    ['fr', 'week', 'story', 'Camille Durand', false, 'Kavro-Camille-Durand-semaine-story'],
    ['fr', 'day', 'square', 'Camille Durand', false, 'Kavro-Camille-Durand-journee-carre'],
    ['fr', 'room', 'story', ' !! ', false, 'Kavro-carte-salle-story'],
  ])('in %s, the %s %s card of %j (invitation %s) is saved as %s', (langue, genre, format, nom, invitation, attendu) => {
    expect(nomDImage(genre, format, nom, { invitation, langue })).toBe(attendu);
  });
  it('the saved toast names the folder the core wrote to', () => {
    expect(TEXTES_IMAGE.enregistree('/home/c/Téléchargements/Kavro/Kavro-carte-carte-story.png')).toBe('Enregistrée dans Téléchargements › Kavro.');
    expect(TEXTES_IMAGE.enregistree('/home/c/תמונות/Kavro/a.png')).toBe('Enregistrée dans \u2068תמונות › Kavro\u2069.');
    expect(TEXTES_IMAGE.enregistree(undefined)).toBe('Image enregistrée.');
  });
  it('share texts and titles', () => {
    expect(texteDePartage('week', { temps: '32 h 10' }, { accroche: 'On finit la semaine fort.', lien: 'kavro.app/c/F' }))
      .toBe('Ma semaine : 32 h 10 de travail, comptées par Kavro. « On finit la semaine fort. » Can\'t fake the kavro. kavro.app/c/F');
    expect(texteDePartage('clan', { clan: 'Forge' }, { lien: 'kavro.app/c/F' })).toBe(texteInvitation('Forge', 'kavro.app/c/F'));
    expect([titreDeCarte('clan', 'Forge'), titreDeCarte('clan'), titreDeCarte('room')]).toEqual(['Inviter dans Forge', 'Inviter dans ton clan', 'Partager mon rang']);
    expect(accroches('me', { depuisMois: 2 })[0]).toBe('Depuis mars, chaque heure compte.');
  });
});

describe('a week card\'s days', () => {
  const mercredi = new Date(2026, 2, 4, 15, 0, 0);
  const store = (days) => ({ membres: [], moi: { nom: 'Camille' }, semaine: { raw: { seconds: 14400, days } } });
  const secondes = (d) => d.jours.map((j) => j.secondes);

  it.each([
    ['dated, some missing: each in its place', [{ date: '2026-03-04', seconds: 7200 }, { date: '2026-03-02', seconds: 3600 }], [3600, 0, 7200, 0, 0, 0, 0], 2],
    ['a day after today counts nothing', [{ date: '2026-03-02', seconds: 3600 }, { date: '2026-03-06', seconds: 3600 }], [3600, 0, 0, 0, 0, 0, 0], 1],
    ['days of another week are not this week\'s', [{ date: '2026-02-24', seconds: 3600 }], [0, 0, 0, 0, 0, 0, 0], 0],
    ['without dates, by their order', [{ seconds: 60 }, { seconds: 0 }, { realSeconds: 120, seconds: 90 }], [60, 0, 120, 0, 0, 0, 0], 2],
  ])('%s', (_, days, attendu, travailles) => {
    const d = donneesDeCarte('week', store(days), mercredi);
    expect(secondes(d)).toEqual(attendu);
    expect([d.joursTravailles, d.joursEcoules]).toEqual([travailles, 3]);
  });
});
