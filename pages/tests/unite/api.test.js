import { afterEach, describe, expect, it } from 'vitest';
import { attendreTout, charger, pontFactice } from './aide.js';

const API = '../../src/shared/api.js';
afterEach(() => delete globalThis.window);

describe('server calls through the api command', () => {
  it('wraps the arguments and passes a server error value unchanged', async () => {
    const erreur = { erreur: 'introuvable', raison: null, statut: 404, inconnue: false };
    const pont = pontFactice({ api: (a) => (a.chemin === 'manque' ? Promise.reject(erreur) : { ok: a }) });
    const m = await charger(API, pont);
    await expect(m.appelApi('POST', 'status', { kind: 'none' })).resolves.toEqual({
      ok: { methode: 'POST', chemin: 'status', corps: { kind: 'none' }, public: false },
    });
    await expect(m.appelApi('GET', 'manque')).rejects.toBe(erreur);
    await expect(m.lireApi('manque')).resolves.toBeUndefined();
    expect(m.estErreur(erreur)).toBe(true);
    expect(m.estErreur(null)).toBe(false);
    expect(m.estErreur({ seconds: 3 })).toBe(false);
  });

  it('sends nothing in preview mode', async () => {
    const m = await charger(API, null, '?etat=pause&page=x&demo=rouge');
    await expect(m.appelApi('GET', 'status')).resolves.toBeUndefined();
    await expect(m.lirePreference('objectifJour', 8)).resolves.toBe(8);
    expect(m.parametresApercu).toMatchObject({ actif: true, etat: 'pause', page: 'x' });
    expect(m.parametresApercu.param('demo')).toBe('rouge');
    const vus = [];
    m.suivreCompteur((s) => vus.push(s));
    expect(vus).toHaveLength(1);
    expect(vus[0].statut).toBe('IDLE');
  });
});

describe('preference cache', () => {
  it('does not cache a write made before the first load', async () => {
    let stockees = { objectifJour: 7 };
    const pont = pontFactice({
      preferences: () => ({ ...stockees }),
      changer_preference: (a) => { stockees[a.nom] = a.valeur; return null; },
    });
    const m = await charger(API, pont);
    await m.ecrirePreference('objectifJour', 6);
    expect(pont.appels.map((a) => a[0])).toEqual(['changer_preference']);
    await expect(m.lirePreference('objectifJour', 8)).resolves.toBe(6);
    stockees = { objectifJour: 1 };
    await expect(m.lirePreference('objectifJour', 8)).resolves.toBe(6);
    await m.ecrirePreference('volumeSons', undefined);
    expect(pont.appels.at(-1)).toEqual(['changer_preference', { nom: 'volumeSons', valeur: null }]);
    expect(pont.appels.filter((a) => a[0] === 'preferences')).toHaveLength(1);
  });

  it('keeps the cache current from preference events and gives defaults for null', async () => {
    const pont = pontFactice({ preferences: { sons: null } });
    const m = await charger(API, pont);
    await expect(m.lirePreference('sons', true)).resolves.toBe(true);
    const vus = [];
    const arreter = m.suivrePreferences((n, v) => vus.push([n, v]));
    await attendreTout();
    pont.emettre('preference', { nom: 'sons', valeur: false });
    expect(vus).toEqual([['sons', false]]);
    await expect(m.lirePreference('sons', true)).resolves.toBe(false);
    arreter();
    pont.emettre('preference', { nom: 'sons', valeur: true });
    expect(vus).toHaveLength(1);
  });

  it('treats a failed or null preference read as an empty map', async () => {
    const m = await charger(API, pontFactice({ preferences: { refus: 'non' } }));
    await expect(m.lirePreferences()).resolves.toEqual({});
  });
});

describe('counter subscription', () => {
  it('reads the status once, then follows events until unsubscribed', async () => {
    const pont = pontFactice({ etat_compteur: { statut: 'ACTIVE', n: 0 } });
    const m = await charger(API, pont);
    const vus = [];
    const arreter = m.suivreCompteur((s) => vus.push(s.n));
    await attendreTout();
    pont.emettre('compteur', { n: 1 });
    arreter();
    pont.emettre('compteur', { n: 2 });
    expect(vus).toEqual([0, 1]);
    expect(pont.ecouteurs.compteur).toHaveLength(0);
  });

  it('ignores a failed first read', async () => {
    const pont = pontFactice({ etat_compteur: { refus: 'occupé' } });
    const m = await charger(API, pont);
    const vus = [];
    m.suivreCompteur((s) => vus.push(s));
    await attendreTout();
    pont.emettre('compteur', { n: 5 });
    expect(vus).toEqual([{ n: 5 }]);
  });
});
