import { describe, expect, it } from 'vitest';
import { appliquerPreferenceSon, creerLecteurSons, gainDuSon } from '../../src/shared/sons.js';

function lecteurAvecAudio() {
  const crees = [];
  const lecteur = creerLecteurSons((adresse) => {
    const a = { adresse, paused: true, ended: false, volume: 1, play() { this.paused = false; return Promise.resolve(); }, pause() { this.paused = true; } };
    crees.push(a);
    return a;
  });
  return { ...lecteur, crees };
}

describe('sound gain', () => {
  it.each([
    ['agent-waiting', 50, 1], ['streak-kept', 50, 0.4], ['evening-verdict', 50, 0.45], ['level-up', 50, 0.5],
    ['agent-waiting', 30, 0.6], ['agent-waiting', 80, 1], ['half-rate', 150, 0.7], ['session-start', -10, 0],
  ])('%s at volume %s plays at %s', (nom, volume, gain) => {
    expect(gainDuSon(nom, volume)).toBeCloseTo(gain, 10);
  });
});

describe('one sound at a time', () => {
  it('plays at the settings volume from the sound asset', () => {
    const l = lecteurAvecAudio();
    expect(l.jouerSon('streak-kept')).toBe(true);
    expect(l.crees[0].adresse).toBe('/sons/streak-kept.m4a');
    expect(l.crees[0].volume).toBeCloseTo(0.4);
    expect(l.sonEnCours()).toBe(true);
  });

  it('refuses a second unforced sound while one plays, and a forced one replaces it', () => {
    const l = lecteurAvecAudio();
    l.jouerSon('level-up');
    expect(l.jouerSon('streak-kept')).toBe(false);
    expect(l.crees).toHaveLength(1);
    expect(l.jouerSon('forced-end', { forcer: true, volume: 100 })).toBe(true);
    expect(l.crees[0].paused).toBe(true);
    expect(l.crees[1].volume).toBe(1);
  });

  it('lets a new sound play once the last one ended', () => {
    const l = lecteurAvecAudio();
    l.jouerSon('level-up');
    l.crees[0].ended = true;
    expect(l.jouerSon('streak-kept')).toBe(true);
  });

  it.each([
    [{ actif: false }, {}, false], [{ actif: false }, { forcer: true }, false],
    [{ reunion: () => true }, {}, false], [{ reunion: () => true }, { forcer: true }, true],
  ])('settings %o with options %o → %s', (reglages, options, attendu) => {
    const l = lecteurAvecAudio();
    Object.assign(l.reglages, reglages);
    expect(l.jouerSon('level-up', options)).toBe(attendu);
    expect(l.crees.length).toBe(attendu ? 1 : 0);
  });

  it('allows a name without an asset and plays nothing', () => {
    const l = lecteurAvecAudio();
    expect(l.jouerSon('no-such-sound')).toBe(true);
    expect(l.crees).toHaveLength(0);
  });

  it('follows preference events of the right type only', () => {
    const r = { actif: true, volume: 50, attenteIA: true };
    appliquerPreferenceSon(r, 'volumeSons', 30);
    appliquerPreferenceSon(r, 'volumeSons', '90');
    appliquerPreferenceSon(r, 'sons', false);
    appliquerPreferenceSon(r, 'attenteIA', 0);
    expect(r).toEqual({ actif: false, volume: 30, attenteIA: true });
  });
});
