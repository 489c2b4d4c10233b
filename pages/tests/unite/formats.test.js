import { describe, expect, it } from 'vitest';
import * as f from '../../src/shared/formats.js';

const NBSP = '\u00a0';
const NNBSP = '\u202f';

describe('durations', () => {
  it.each([
    ['heuresMinutes', 3900, '1h05'], ['heuresMinutes', 2520, '0h42'], ['heuresMinutes', 59, '0h00'],
    ['dureeCourte', 2520, '42 min'], ['dureeCourte', 3900, '1h05'],
    ['hms', 3729, '1:02:09'], ['hms', 59.9, '0:00:59'],
    ['minsec', 425, '7:05'], ['minsec', 3729, '1:02:09'], ['minsec', 0, '0:00'],
  ])('%s(%s) = %s', (nom, entree, attendu) => {
    expect(f[nom](entree)).toBe(attendu);
  });

  it.each([
    ['dureeBas', 3599, true, `59${NBSP}min`], ['dureeProche', 3570, true, `1${NBSP}h${NBSP}00`], ['dureeProche', 3570, false, '1h00'],
    ['minutesTexte', 42, true, `42${NBSP}min`], ['minutesTexte', 42, false, `42${NBSP}min`], ['minutesTexte', 65, true, `1${NBSP}h${NBSP}05`],
    ['minutesTexte', 65, false, '1h05'], ['minutesTexte', 59.6, true, `1${NBSP}h${NBSP}00`],
  ])('%s(%s, fr=%s) = %s', (nom, entree, fr, attendu) => {
    expect(f[nom](entree, fr)).toBe(attendu);
  });
});

describe('numbers', () => {
  it.each([
    [1234567.4, true, `1${NNBSP}234${NNBSP}567`], [1234567, false, '1,234,567'], [-1500, false, '-1,500'], [999, true, '999'],
  ])('nombre(%s, fr=%s)', (n, fr, attendu) => {
    expect(f.nombre(n, fr)).toBe(attendu);
  });

  it.each([
    [3400000, false, '3.4M'], [25000000, false, '25M'], [4500, false, '4K'], [4500, true, '4 k'], [3400000, true, '3,4M'],
    [1.5e9, true, '1,5 Md'], [1.2e10, false, '12B'], [150000, false, '0.2M'], [999, false, '999'],
  ])('compact(%s, fr=%s) = %s', (n, fr, attendu) => {
    expect(f.compact(n, fr)).toBe(attendu);
  });

  it.each([
    [1, true, 'N° 1'], [2, true, '2e'], [1, false, '1st'], [2, false, '2nd'], [3, false, '3rd'], [4, false, '4th'],
    [11, false, '11th'], [12, false, '12th'], [13, false, '13th'], [21, false, '21st'], [112, false, '112th'],
  ])('rangTexte(%s, fr=%s) = %s', (n, fr, attendu) => {
    expect(f.rangTexte(n, fr)).toBe(attendu);
  });

  it('groups thousands with nbsp in French, a comma in English', () => {
    expect(f.milliers(1234567, true)).toBe(`1${NBSP}234${NBSP}567`);
    expect(f.milliers(1234567, false)).toBe('1,234,567');
    expect(f.heures(1200, true)).toBe(`1${NBSP}200${NBSP}h`);
    expect(f.heures(1200, false)).toBe('1,200h');
    expect(f.heures(12.5, true)).toBe(`12.5${NBSP}h`);
  });
});

describe('dates and names', () => {
  it('writes long dates in both languages', () => {
    expect(f.dateLongue(new Date(2026, 2, 1), true)).toBe('Dimanche 1er mars');
    expect(f.dateLongue(new Date(2026, 2, 2), false)).toBe('Monday 2 March');
    expect(f.heure(new Date(2026, 0, 1, 9, 5), false)).toBe('9:05');
    expect(f.heure(new Date(2026, 0, 1, 16, 36), true)).toBe('16\u00a0h\u00a036');
    expect(f.hhmm(9, 5, true)).toBe('9\u00a0h\u00a005');
    expect(f.hhmm(9, 5, false)).toBe('9:05');
    expect(f.hhmm(new Date(2026, 0, 1, 14, 26), undefined, true)).toBe('14\u00a0h\u00a026');
  });

  // By grapheme (an emoji is never cut in two), skipping markup: "<b>Sam</b>" once gave "S<".
  it.each([['Léa Martin', 'LM'], ['sam', 'SA'], ['  ', ''], ['élodie de la tour', 'ÉD'], ['<b>Sam</b> <i>Lee', 'SL'],
    ['<script>', 'SC'], ['<img src=x onerror=1>Zoé', 'ZO'], ['👩‍💻 Nina', '👩‍💻N'], ['🇫🇷Zoé', '🇫🇷Z'], ['"Sam', 'SA'], ['&amp;', 'AM']])('initiales(%s)', (nom, attendu) => {
    expect(f.initiales(nom)).toBe(attendu);
  });

  it.each([
    ['9:05', [9, 5]], ['14h', [14, 0]], [`${NBSP}7 h 30 `, [7, 30]], ['25', null], ['9:5', null],
  ])('lireHeure(%j)', (t, attendu) => {
    expect(f.lireHeure(t)).toEqual(attendu);
  });

  it.each([['2 h 05', 125], ['2h', 120], ['45 min', 45], ['45M', 45], ['abc', 0]])('lireDuree(%j) = %s', (t, attendu) => {
    expect(f.lireDuree(t)).toBe(attendu);
  });
});

// A name written right to left, or one holding a direction mark, set in a sentence moved the figures
// beside it ("À égalité avec 9 אטלייה <s>"): it is isolated; any other name stays as typed.
describe('names isolated in sentences', () => {
  const { FSI, PDI } = f;
  it.each([
    ['عبد الله', `${FSI}عبد الله${PDI}`],
    ['אטלייה <s>', `${FSI}אטלייה <s>${PDI}`],
    ['Sam\u202e42', `${FSI}Sam\u202e42${PDI}`],
    [`${FSI}عبد${PDI}`, `${FSI}عبد${PDI}`],
    ['Léa <b>Martin</b>', 'Léa <b>Martin</b>'],
    ['', ''],
    [null, ''],
  ])('isole(%j)', (nom, attendu) => expect(f.isole(nom)).toBe(attendu));
  it('the marks come off for a text that leaves the page', () => expect(f.sansIsolats(f.isole('عبد'))).toBe('عبد'));
});

// One form per language: French "14 h 26", "9 h", "1 h 05"; English "14:26", "9:00", "1h05", "€10,000".
describe('times and hours as each language writes them', () => {
  it.each([
    ['heureRonde', (fr) => f.heureRonde(9, fr), `9${NBSP}h`, '9:00'],
    ['hhmm', (fr) => f.hhmm(14, 26, fr), `14${NBSP}h${NBSP}26`, '14:26'],
    ['heureDuServeur 10:00', (fr) => f.heureDuServeur('10:00', fr), `10${NBSP}h${NBSP}00`, '10:00'],
    ['heureDuServeur 20h', (fr) => f.heureDuServeur('20h', fr), `20${NBSP}h${NBSP}00`, '20:00'],
    ['heureDuServeur unreadable', (fr) => f.heureDuServeur('tôt', fr), 'tôt', 'tôt'],
    ['heures', (fr) => f.heures(10, fr), `10${NBSP}h`, '10h'],
    ['heuresEtMinutes', (fr) => f.heuresEtMinutes(3900, fr), `1${NBSP}h${NBSP}05`, '1h05'],
    ['dureeBas under an hour', (fr) => f.dureeBas(60, fr), `1${NBSP}min`, `1${NBSP}min`],
  ])('%s', (_, faire, francais, anglais) => expect([faire(true), faire(false)]).toEqual([francais, anglais]));
});

// "20H", "entre 15h et 16h", "{p.verdictH} h", "{milliers(montant)} €": hours, times and euros were
// written by hand beside the helpers. The pages write them only through formats.js.
describe('no hour, time or euro written by hand in the pages', () => {
  it('every source outside formats.js goes through the helpers', async () => {
    const { readdirSync, readFileSync, statSync } = await import('node:fs');
    const { join, relative } = await import('node:path');
    const racine = join(import.meta.dirname, '../../src');
    const fichiers = [];
    const parcourir = (d) => readdirSync(d).forEach((n) => {
      const p = join(d, n);
      if (statSync(p).isDirectory()) parcourir(p);
      else if (/\.(js|svelte)$/.test(n)) fichiers.push(p);
    });
    parcourir(racine);
    // The trophy room keeps its own drawing texts (its own page, its own rules).
    const dehors = (p) => /^(shared\/formats\.js|identite\/|principale\/identite\/)/.test(relative(racine, p));
    const MOTIFS = [/\$\{[^}]*\}(\s|\$\{NBSP\}|\\u00a0)?h(`|\$\{|\s*:)/, /\}\s?h<\//, /\}\s?€/, /\d(h|H)\d\d\b/, /'\d{1,2}h'/, /tr\('%@ ?h'/];
    const fautes = [];
    for (const p of fichiers.filter((x) => !dehors(x))) {
      readFileSync(p, 'utf8').split('\n').forEach((ligne, i) => {
        if (!/^\s*(\/\/|\*|\/\*)/.test(ligne) && MOTIFS.some((m) => m.test(ligne))) fautes.push(`${relative(racine, p)}:${i + 1}: ${ligne.trim().slice(0, 120)}`);
      });
    }
    expect(fautes).toEqual([]);
  });
});

// Name fields counted UTF-16 units (an emoji two) while their labels count letters.
describe('texts cut to the letters a reader counts', () => {
  it.each([
    ['🔥'.repeat(23), 22, '🔥'.repeat(22)],
    ['🇫🇷'.repeat(30), 22, '🇫🇷'.repeat(22)],
    ['e\u0301'.repeat(25), 22, 'e\u0301'.repeat(22)],
    ['Café Crème', 22, 'Café Crème'],
  ])('%s → %i letters', (texte, n, attendu) => {
    expect(f.couperA(texte, n)).toBe(attendu);
    expect(f.longueurLue(f.couperA(texte, n))).toBe(Math.min(n, f.longueurLue(texte)));
  });
});
