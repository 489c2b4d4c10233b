import { describe, expect, it } from 'vitest';
import { adresseImage, baseServeur, lireCouleur, texteSurFond } from '../../src/shared/lecture-serveur.js';

describe('server colours', () => {
  it.each([
    ['#abc', '#aabbcc'], ['#ABCD', '#aabbccdd'], ['#0d1A3a', '#0d1a3a'], ['#0d1a3a80', '#0d1a3a80'], [' #fff ', '#ffffff'],
    ['#12', 'D'], ['#12345', 'D'], ['#1234567', 'D'], ['red', 'D'], ['#ggg', 'D'], ['#fff" onload="x', 'D'], [null, 'D'], [0xfff, 'D'],
  ])('%s reads as %s', (v, attendu) => {
    expect(lireCouleur(v, 'D')).toBe(attendu);
  });
});

describe('server image addresses', () => {
  it.each([
    ['https://cdn.example/a.png', 'https://cdn.example/a.png'],
    ['data:image/webp;base64,AA', 'data:image/webp;base64,AA'],
    ['/media/a.png', 'http://127.0.0.1:8080/media/a.png'],
    ['media/a.png', 'http://127.0.0.1:8080/media/a.png'],
    ['scene:bureau', 'scene:bureau'],
    ['http://cdn.example/a.png', ''],
    ['file:///etc/passwd', ''],
    ['javascript:alert(1)', ''],
    ['JavaScript:alert(1)', ''],
    ['//evil.example/a.png', ''],
    ['data:text/html,x', ''],
    ['', ''],
    [42, ''],
  ])('%s gives %s', (a, attendu) => {
    expect(adresseImage(a, 'http://127.0.0.1:8080/ ')).toBe(attendu);
  });

  it('leaves a path alone without a base', () => {
    expect(adresseImage('/media/a.png', '')).toBe('');
    expect(baseServeur(' https://api.kavro.app/// ')).toBe('https://api.kavro.app');
  });
});

// Initials on a brand-coloured tile: white on #4ade80 read at 1.7:1 and on Google Meet's teal at 4.3:1.
describe('texteSurFond', () => {
  it.each([['#4ade80', '#000000'], ['#2b579a', '#ffffff'], ['#00897b', '#000000'], ['#ff8a5c', '#000000'], ['#611f69', '#ffffff'], ['rouge', '#ffffff']])(
    '%s takes %s', (fond, texte) => expect(texteSurFond(fond)).toBe(texte));
});
