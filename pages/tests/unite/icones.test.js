import { describe, expect, it } from 'vitest';
import { creerIcones, ressembleAUnHote } from '../../src/shared/icones.js';

describe('icons of the day', () => {
  it.each([
    ['github.com', true], ['docs.rs/serde/latest', true], ['www.youtube.com · Chrome', true], ['127.0.0.1', true],
    ['Slack', false], ['Visual Studio Code', false], ['Terminal', false], ['my site.com', false], ['café.fr', false],
    ['', false], ['/x.com', false],
  ])('%s looks like a host: %s', (nom, hote) => {
    expect(ressembleAUnHote(nom)).toBe(hote);
  });

  it('asks the site or the app command once per name, and keeps only image data URLs', async () => {
    const appels = [];
    const reponses = {
      'github.com': { adresse: 'data:image/png;base64,AAAA', site: true },
      Slack: { adresse: 'data:image/x-icon;base64,BBBB', site: false },
      Piege: { adresse: 'javascript:alert(1)', site: false },
    };
    const iconeDe = creerIcones(async (commande, { nom }) => {
      appels.push([commande, nom]);
      if (nom === 'Cassé') throw new Error('no reply');
      return reponses[nom] ?? null;
    });
    const [a, b, c] = await Promise.all([iconeDe('github.com'), iconeDe('github.com'), iconeDe('Slack')]);
    expect(a).toEqual({ adresse: 'data:image/png;base64,AAAA', site: true });
    expect(b).toBe(a);
    expect(c).toEqual({ adresse: 'data:image/x-icon;base64,BBBB', site: false });
    expect(await iconeDe('Piege')).toBe(null);
    expect(await iconeDe('Cassé')).toBe(null);
    expect(await iconeDe('Inconnu')).toBe(null);
    await iconeDe('Inconnu');
    expect(appels).toEqual([['icone_site', 'github.com'], ['icone_app', 'Slack'], ['icone_app', 'Piege'],
      ['icone_app', 'Cassé'], ['icone_app', 'Inconnu']]);
  });
});
