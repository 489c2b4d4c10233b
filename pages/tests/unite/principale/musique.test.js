import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { creerMoteurMusique } from '../../../src/principale/musique/moteur.js';
import {
  PISTES_DES_HUMEURS, cleDePiste, compterActifs, etiquette, gain, humeur, lirePreferencesMusique, melanger,
  pisteSpeciale, prochainePiste, raisonDAttente,
} from '../../../src/principale/musique/regles.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

// An audio element as the engine uses it; play() can be made to refuse.
class AudioFactice {
  constructor(src, refuser) {
    Object.assign(this, { src, refuser, volume: 1, paused: true, currentTime: 0, duration: 120, jete: false, ecouteurs: {} });
  }
  play() {
    if (this.refuser) return Promise.reject(new Error('NotSupportedError'));
    this.paused = false;
    return Promise.resolve();
  }
  pause() {
    this.paused = true;
  }
  addEventListener(nom, f) {
    (this.ecouteurs[nom] ??= []).push(f);
  }
  emettre(nom) {
    for (const f of this.ecouteurs[nom] ?? []) f();
  }
}

const JINGLE = '/sons/special-sound.m4a';
const famille = (id) => Object.keys(PISTES_DES_HUMEURS).find((h) => PISTES_DES_HUMEURS[h].includes(id)) ?? id;

function monter({ prefs = {}, styles = {}, pistesEnEchec = [], pistesSansChemin = [], refuser = false, minuteur } = {}) {
  const h = { envois: [], audios: [], demandes: [], prefs: [] };
  const d = {
    appeler: async (commande, args) => {
      if (commande === 'musique_etat') h.envois.push(args.etat);
      if (commande === 'musique_styles') return styles;
      if (commande === 'musique_piste') {
        h.demandes.push(args.nom);
        if (pistesEnEchec.includes(args.nom)) throw 'HTTP 404';
        if (pistesSansChemin.includes(args.nom)) return null;
        return `/donnees/musique-origine/${args.nom}.m4a`;
      }
      return null;
    },
    adresseLocale: (c) => 'kavro-fichier://localhost' + c,
    creerAudio: (adresse) => {
      const a = new AudioFactice(adresse, refuser && adresse !== JINGLE);
      h.audios.push(a);
      return a;
    },
    jeterAudio: (a) => (a.jete = true),
    adresseJingle: JINGLE,
    ecrirePreference: (nom, valeur) => h.prefs.push([nom, valeur]),
    textes: { tr: (t) => t, trDe: (_groupe, t) => t, francais: false },
    maintenant: () => Date.now(),
    aleatoire: Math.random,
    minuteur: minuteur ?? { poser: (f, ms) => setTimeout(f, ms), annuler: (x) => clearTimeout(x) },
  };
  h.moteur = creerMoteurMusique(d, lirePreferencesMusique(prefs));
  h.pistes = () => h.audios.filter((a) => a.src !== JINGLE);
  h.courant = () => h.pistes().at(-1);
  h.etat = () => h.envois.at(-1);
  return h;
}

const statut = (champs = {}) => ({ statut: 'ACTIVE', sessionEnCours: true, enAppel: false, enReunion: false, secondesInactif: 1, ...champs });
const attendre = (ms) => vi.advanceTimersByTimeAsync(ms);

// A session starts, the first track fades in over 1 s.
async function enLecture(options) {
  const h = monter(options);
  h.moteur.statut(statut());
  await attendre(1000);
  return h;
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('music rules', () => {
  it.each([[0, 0], [50, 0.25], [100, 1], [150, 1], [-20, 0], ['x', 0]])('volume %s gives gain %s', (v, g) => {
    expect(gain(v)).toBeCloseTo(g, 10);
  });

  it('reads the five preferences with their defaults', () => {
    expect(lirePreferencesMusique({})).toEqual({ on: true, ambiance: 'auto', volume: 50, style: 'flow', microCoupe: true });
    expect(lirePreferencesMusique({ musiqueOn: false, musiqueAmbiance: 'rain', musiqueVolume: 180, musiqueStyle: 'jazz', musiqueMicro: false }))
      .toEqual({ on: false, ambiance: 'rain', volume: 100, style: 'flow', microCoupe: false });
  });

  it.each([
    [{ enAppel: true, enReunion: true }, true, 'call'],
    [{ enReunion: true, sessionEnCours: false }, false, 'meeting'],
    [{ statut: 'MEETING' }, false, 'meeting'],
    [{ statut: 'IDLE' }, true, 'micro'],
    [{ statut: 'IDLE' }, false, 'redScreen'],
    [{ statut: 'SCROLLING' }, false, 'lostTime'],
    [{ statut: 'NO SESSION', sessionEnCours: false, secondesInactif: 180 }, false, 'away'],
    [{ statut: 'NO SESSION', sessionEnCours: false, secondesInactif: 179 }, false, null],
    [{ statut: 'SCROLLING', sessionEnCours: false }, false, null],
  ])('status %j with the microphone %s holds for %s', (champs, microAllume, raison) => {
    expect(raisonDAttente(statut(champs), microAllume, true)).toBe(raison);
  });

  it('counts active statuses: 479 keep calm, the 480th gives flow, one SCROLLING goes back to calm', () => {
    let n = 0;
    for (let i = 0; i < 479; i++) n = compterActifs(n, statut(), false);
    expect(humeur('auto', n)).toBe('calm');
    n = compterActifs(n, statut(), false);
    expect(humeur('auto', n)).toBe('flow');
    for (let i = 480; i < 2400; i++) n = compterActifs(n, statut(), false);
    expect(humeur('auto', n)).toBe('deep');
    n = compterActifs(n, statut({ statut: 'SCROLLING' }), false);
    expect(n).toBe(0);
    expect(humeur('auto', n)).toBe('calm');
    expect(compterActifs(7, statut({ enAppel: true }), true)).toBe(7);
    expect(compterActifs(7, statut({ statut: 'PAUSED' }), true)).toBe(7);
    expect(compterActifs(7, statut({ sessionEnCours: false }), true)).toBe(8);
    expect(compterActifs(7, statut({ sessionEnCours: false }), false)).toBe(7);
    expect(humeur('rain', 5000)).toBe(null);
    expect(humeur('deep', 0)).toBe('deep');
  });

  it('shuffles every element once and refills a bag without the last track', () => {
    expect(melanger(['a', 'b', 'c', 'd'], () => 0.5).sort()).toEqual(['a', 'b', 'c', 'd']);
    const sacs = new Map();
    const vus = new Set();
    let depuis = 0;
    for (let i = 0; i < 5; i++) {
      const r = prochainePiste(sacs, { listeDuStyle: null, humeur: null, depuisNature: depuis, dernier: 'rain-03-drainpipe' });
      vus.add(r.id);
      depuis = r.depuisNature;
    }
    expect(vus.has('rain-03-drainpipe')).toBe(false);
    expect(vus.size).toBe(5);
    const style = prochainePiste(sacs, { listeDuStyle: ['Rap/a.mp3', 'Rap/b.mp3'], humeur: 'calm', depuisNature: 2, dernier: 'Rap/a.mp3' });
    expect(style).toEqual({ id: 'Rap/b.mp3', depuisNature: 2 });
    expect(sacs.has('style:Rap/a.mp3|Rap/b.mp3')).toBe(true);
  });

  it('names what plays and finds the special tracks', () => {
    const tr = (t) => `«${t}»`;
    expect(etiquette({ style: 'flow', id: 'rain-03-drainpipe', ambiance: 'auto', humeur: 'calm' }, tr)).toBe('«Rain»');
    expect(etiquette({ style: 'flow', id: 'wind-04-gusts-snow-howling', ambiance: 'rain', humeur: null }, tr)).toBe('«Wind»');
    expect(etiquette({ style: 'flow', id: 's3-aquarius', ambiance: 'auto', humeur: 'deep' }, tr)).toBe('Deep');
    expect(etiquette({ style: 'flow', id: 's2-lost-empire', ambiance: 'flow', humeur: 'flow' }, tr)).toBe('Flow');
    expect(etiquette({ style: 'flow', id: 's1-thymotic-moments', ambiance: 'auto', humeur: 'calm' }, tr)).toBe('«Calm»');
    expect(etiquette({ style: 'rap', id: 'Rap/x.mp3', ambiance: 'auto', humeur: 'calm' }, tr)).toBe('Rap');
    expect(cleDePiste('Rap/Kavro_Anthem-2.mp3')).toBe('kavroanthem2');
    expect(pisteSpeciale('Techno/Kavro-Anthem.m4a')?.titre).toBe('Kavro Anthem');
    expect(pisteSpeciale('s2-lost-empire')).toBe(null);
  });
});

describe('music engine', () => {
  it('waits for a session, then fades the first track in at the gain of the volume', async () => {
    const h = monter();
    h.moteur.rapporter(true);
    await attendre(0);
    expect(h.etat()).toEqual({ on: true, volume: 50, style: 'flow', prets: ['flow'], attente: 'Starts with your next session', apercu: false });
    h.moteur.statut(statut());
    await attendre(500);
    expect(h.courant().src).toMatch(/^kavro-fichier:\/\/localhost\/donnees\/musique-origine\/s[12]-.*\.m4a$/);
    expect(h.courant().volume).toBeCloseTo(0.125, 5);
    await attendre(500);
    expect(h.courant().volume).toBeCloseTo(0.25, 10);
    expect(famille(h.demandes[0])).toBe('calm');
    expect(h.etat()).toMatchObject({ on: true, joue: 'Calm', apercu: false });
    // Nothing runs while the music just plays but the one wait for the next mood, 8 minutes of activity away.
    expect(vi.getTimerCount()).toBe(1);
    expect(h.moteur.etat().enAttente).toBe(1);
    await attendre(470_000);
    expect(h.moteur.etat().humeur).toBe('calm');
  });

  it.each([[0, 0], [50, 0.25], [100, 1], [150, 1]])('the volume command %s sets the gain %s at once', async (v, g) => {
    const h = await enLecture();
    h.moteur.commande('volume', v);
    expect(h.courant().volume).toBeCloseTo(g, 10);
    await attendre(0);
    expect(h.prefs.at(-1)).toEqual(['musiqueVolume', Math.min(v, 100)]);
  });

  it('changes track with a 4 s cross-fade at the 480th active status, and holds on the first SCROLLING', async () => {
    const h = await enLecture();
    const premiere = h.courant();
    for (let i = 1; i < 479; i++) h.moteur.statut(statut());
    await attendre(0);
    expect(h.moteur.etat().humeur).toBe('calm');
    expect(h.pistes()).toHaveLength(1);
    h.moteur.statut(statut());
    await attendre(2000);
    expect(h.moteur.etat().humeur).toBe('flow');
    expect(PISTES_DES_HUMEURS.flow).toContain(h.demandes.at(-1));
    expect(h.courant().volume).toBeCloseTo(0.125, 5);
    expect(premiere.volume).toBeCloseTo(0.125, 5);
    await attendre(2000);
    expect(premiere.jete).toBe(true);
    expect(h.etat().joue).toBe('Flow');

    h.moteur.statut(statut({ statut: 'SCROLLING' }));
    expect(h.moteur.etat()).toMatchObject({ actifs: 0, humeur: 'calm' });
    await attendre(300);
    expect(h.courant().paused).toBe(true);
    expect(h.etat().attente).toBe('Paused · lost time');
  });

  // A hidden main window hears the status only when something in it changes.
  it('moves on to the flow mood by the clock while the status lasts, with no status in between', async () => {
    const h = await enLecture();
    await attendre(477_000);
    expect(h.moteur.etat().humeur).toBe('calm');
    expect(h.pistes()).toHaveLength(1);
    await attendre(2000);
    expect(h.moteur.etat()).toMatchObject({ actifs: 480, humeur: 'flow' });
    expect(PISTES_DES_HUMEURS.flow).toContain(h.demandes.at(-1));
  });

  it('counts the seconds between two statuses as the first one\'s', async () => {
    const h = monter({ prefs: { musiqueOn: false } });
    h.moteur.statut(statut());
    await attendre(600_000);
    h.moteur.statut(statut({ statut: 'PAUSED' }));
    expect(h.moteur.etat().actifs).toBe(600);
    await attendre(60_000);
    h.moteur.statut(statut());
    expect(h.moteur.etat()).toMatchObject({ actifs: 601, enAttente: 0 });
  });

  it('holds for the microphone, plays when the user presses play, and a call takes the hold back', async () => {
    const h = await enLecture();
    h.moteur.micro(true);
    await attendre(200);
    expect(h.courant().paused).toBe(true);
    expect(h.etat().attente).toBe('Paused · mic on');

    h.moteur.commande('bouton');
    await attendre(1500);
    expect(h.courant().paused).toBe(false);
    expect(h.courant().volume).toBeCloseTo(0.25, 10);
    expect(h.etat().joue).toBe('Calm');
    h.moteur.statut(statut()); // the same reason: the override holds
    expect(h.moteur.etat().joue).toBe(true);

    h.moteur.statut(statut({ enAppel: true }));
    await attendre(300);
    expect(h.courant().paused).toBe(true);
    expect(h.etat().attente).toBe('Paused · call');
    expect(h.moteur.etat().derogation).toBe(null);
  });

  it('resumes faster once the microphone is released', async () => {
    const h = await enLecture();
    h.moteur.micro(true);
    await attendre(200);
    h.moteur.micro(false);
    await attendre(400);
    expect(h.courant().volume).toBeCloseTo(0.25, 10);
    expect(h.pistes()).toHaveLength(1);
  });

  it('plays a nature track every fourth track with the calm ambiance', async () => {
    const h = await enLecture({ prefs: { musiqueAmbiance: 'calm' } });
    for (let i = 0; i < 7; i++) {
      h.moteur.commande('apres');
      await attendre(1000);
    }
    expect(h.demandes.map(famille)).toEqual(['calm', 'calm', 'calm', 'nature', 'calm', 'calm', 'calm', 'nature']);
    expect(h.etat().joue).toMatch(/^(Rain|Wind)$/);
    h.moteur.commande('avant');
    await attendre(1000);
    expect(h.demandes.at(-1)).toBe(h.demandes[6]);
  });

  it('plays a 15 s preview while held, then fades out in 0.3 s', async () => {
    const h = monter();
    h.moteur.statut(statut({ enReunion: true, statut: 'MEETING' }));
    await attendre(0);
    expect(h.etat().attente).toBe('Paused · meeting');
    h.moteur.commande('apercu');
    await attendre(1000);
    expect(h.etat()).toMatchObject({ joue: 'Calm', apercu: true });
    await attendre(13_900);
    expect(h.courant().paused).toBe(false);
    await attendre(100 + 250);
    expect(h.courant().paused).toBe(false); // the fade-out is under way
    await attendre(50);
    expect(h.courant().paused).toBe(true);
    expect(h.etat()).toMatchObject({ attente: 'Paused · meeting', apercu: false });
  });

  it('fades out when the session ends and starts again with the next one', async () => {
    const h = await enLecture();
    h.moteur.statut(statut({ statut: 'NO SESSION', sessionEnCours: false }));
    await attendre(300);
    expect(h.courant().paused).toBe(true);
    expect(h.etat().attente).toBe('Starts with your next session');
    h.moteur.statut(statut({ statut: 'NO SESSION', sessionEnCours: false }));
    expect(h.moteur.etat().joue).toBe(false);
    h.moteur.statut(statut());
    await attendre(1500);
    expect(h.courant().paused).toBe(false);
    expect(h.courant().volume).toBeCloseTo(0.25, 10);
    expect(h.pistes()).toHaveLength(1); // the same track resumed
  });

  it('sends the state only when it changes, or when asked', async () => {
    const h = await enLecture();
    const n = h.envois.length;
    for (let i = 0; i < 5; i++) h.moteur.statut(statut());
    await attendre(0);
    expect(h.envois).toHaveLength(n);
    h.moteur.commande('etat');
    await attendre(0);
    expect(h.envois).toHaveLength(n + 1);
    h.moteur.commande('volume', 80);
    await attendre(0);
    expect(h.envois).toHaveLength(n + 2);
    expect(h.etat().volume).toBe(80);
  });

  it('switches off and on, saving the preference and forgetting the track', async () => {
    const h = await enLecture();
    const premiere = h.courant();
    h.moteur.commande('basculer');
    await attendre(300);
    expect(premiere.jete).toBe(true);
    await attendre(0);
    expect(h.etat()).toEqual({ on: false, volume: 50, style: 'flow', prets: ['flow'] });
    expect(h.prefs.at(-1)).toEqual(['musiqueOn', false]);
    h.moteur.commande('basculer_vers', true);
    await attendre(1000);
    expect(h.pistes()).toHaveLength(2);
    expect(h.courant().paused).toBe(false);
    expect(h.prefs.at(-1)).toEqual(['musiqueOn', true]);
  });

  it('moves on near the end of a track, or at its end', async () => {
    const h = await enLecture();
    const premiere = h.courant();
    premiere.currentTime = 115;
    premiere.emettre('timeupdate');
    expect(h.demandes).toHaveLength(1);
    premiere.currentTime = 116.5;
    premiere.emettre('timeupdate');
    premiere.emettre('timeupdate');
    await attendre(4000);
    expect(h.demandes).toHaveLength(2);
    expect(premiere.jete).toBe(true);
    const seconde = h.courant();
    seconde.emettre('ended');
    await attendre(1000);
    expect(h.demandes).toHaveLength(3);
    expect(seconde.jete).toBe(true);
  });

  it.each([
    ['refused', 'pistesEnEchec'],
    ['answered with no file', 'pistesSansChemin'],
  ])('says when a track cannot be fetched (%s), and does not ask again at every status', async (_cas, option) => {
    const h = monter({ [option]: Object.values(PISTES_DES_HUMEURS).flat() });
    h.moteur.statut(statut());
    await attendre(0);
    expect(h.etat()).toMatchObject({ attente: 'Not available right now', apercu: false });
    for (let i = 0; i < 5; i++) h.moteur.statut(statut());
    await attendre(0);
    expect(h.demandes).toHaveLength(1);
    h.moteur.commande('bouton');
    await attendre(0);
    expect(h.demandes).toHaveLength(2);
  });

  it('says when a track cannot be played', async () => {
    const r = monter({ refuser: true });
    r.moteur.statut(statut());
    await attendre(0);
    expect(r.etat().attente).toBe('Can’t play');
    r.moteur.statut(statut());
    await attendre(0);
    expect(r.pistes()).toHaveLength(1);
    r.moteur.commande('basculer');
    r.moteur.commande('basculer');
    await attendre(0);
    expect(r.pistes()).toHaveLength(2); // the switch tries again: refused again
    expect(r.etat().attente).toBe('Can’t play');
  });

  it('opens a special track with the jingle and a banner, then takes the banner down', async () => {
    const h = monter({ prefs: { musiqueStyle: 'rap' }, styles: { Rap: ['Rap/kavro-anthem.mp3'] } });
    await h.moteur.chargerStyles();
    h.moteur.statut(statut());
    await attendre(0);
    const jingle = h.audios.find((a) => a.src === JINGLE);
    expect(jingle.paused).toBe(false);
    expect(jingle.volume).toBeCloseTo(0.25, 10);
    expect(h.courant().paused).toBe(true);
    await attendre(1250);
    expect(h.courant().paused).toBe(false);
    expect(h.courant().volume).toBeCloseTo(0.25, 10); // no fade
    const t = Date.now() / 1000;
    expect(h.etat()).toMatchObject({ joue: 'Rap', style: 'rap', prets: ['flow', 'rap'],
      special: { titre: 'Kavro Anthem', artiste: 'Kavro Sound', debut: t, fin: t + 5.2, numero: 1 } });
    await attendre(3500);
    expect(jingle.paused).toBe(true);
    await attendre(5850 - 3500 - 1);
    expect(h.etat().special).toBeDefined();
    await attendre(1);
    expect(h.etat().special).toBeUndefined();

    h.moteur.commande('apres');
    await attendre(1250);
    expect(h.etat().special.numero).toBe(2);
    h.moteur.commande('special_ranger');
    await attendre(0);
    expect(h.etat().special.fin).toBe(Date.now() / 1000);
    await attendre(650);
    expect(h.etat().special).toBeUndefined();
  });

  it('ends its fades on time when the page slows its timers to one a second', async () => {
    const lent = { poser: (f, ms) => setTimeout(f, Math.max(ms, 1000)), annuler: (x) => clearTimeout(x) };
    const h = monter({ minuteur: lent });
    h.moteur.statut(statut());
    await attendre(1000);
    expect(h.courant().volume).toBeCloseTo(0.25, 10);
    h.moteur.commande('ambiance', 'deep');
    await attendre(4000);
    expect(h.pistes()[0].jete).toBe(true);
    expect(h.courant().volume).toBeCloseTo(0.25, 10);
  });

  it('stops every timer and pauses its elements when the page leaves', async () => {
    const h = await enLecture();
    h.moteur.commande('apres');
    await attendre(300);
    expect(vi.getTimerCount()).toBeGreaterThan(0);
    h.moteur.arreter();
    expect(vi.getTimerCount()).toBe(0);
    expect(h.pistes().every((a) => a.paused)).toBe(true);
  });
});
