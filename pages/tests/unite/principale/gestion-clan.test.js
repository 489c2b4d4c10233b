// The clan screen's operations against the fixture canal.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { nouveauDepart, page, stockageMemoire } from './aide.js';
import {
  relireClans, lireGestion, retirerMembre, signalerMessage, envoyerRelanceMail, lancerLockin, deciderDemande, lireBande, clanActuel, bloquer, etreVolontaire,
} from '../../../src/principale/services/gestion-clan.js';
import { relireMonClan } from '../../../src/principale/services/clan.js';
import { verifierCelebration } from '../../../src/principale/services/celebration.js';
import { poserCompte } from '../../../src/principale/services/copies.js';

// These checks read the French texts of the pages.
vi.mock('../../../src/shared/langue.js', async (original) => ({ ...(await original()), languePage: 'fr', francais: true }));

const refus = (statut, erreur = 'boom', raison = null) => ({ $refus: { erreur, statut, raison, inconnue: statut === 404 } });
const postes = (c, chemin) => c.appels.filter((a) => a.cmd === 'api' && a.args.methode === 'POST' && a.args.chemin === chemin).map((a) => a.args.corps);

async function depart(surcharges = {}) {
  stockageMemoire();
  const c = nouveauDepart(surcharges);
  poserCompte({ connecte: true, serveur: 'https://kavro.app', code: 'MOI00001' });
  page.fonctions = { mailNudge: true, trophyRoom: true, clanGoal: true, nudge: true };
  page.club = { id: 'clan-forge', nom: 'Forge', code: 'FORGE123' };
  page.aUnClan = true;
  page.compte = { code: 'MOI00001', serveur: 'https://kavro.app' };
  await relireMonClan();
  await lireGestion();
  return c;
}

describe('clan management', () => {
  it('reads the clan list, the pending requests (not the decided ones), bans and moderation', async () => {
    await depart();
    expect(clanActuel()).toMatchObject({ nom: 'Forge', chef: true, peutDecider: true });
    expect(page.demandesClan.map((d) => d.nom)).toEqual(['Zoé Lin', 'Marc <i>Dupont</i>']);
    expect([page.bannis.length, page.moderation.signaler, page.lockin.etat]).toEqual([1, true, 'lancer']);
  });

  it('a member still listed after the removal keeps the sheet with its text; gone, the lists change', async () => {
    const c = await depart();
    const nina = page.membres.find((m) => m.code === 'NIN00004');
    const toasts = [];
    expect(await retirerMembre(nina, 'Nina Petit', (...t) => toasts.push(t))).toEqual({ ok: false, texte: 'Nina Petit est encore dans le clan. Réessaie.' });
    expect(postes(c, 'clan-kick')).toEqual([{ id: 'clan-forge', code: 'NIN00004' }]);
    expect(page.membres.some((m) => m.code === 'NIN00004')).toBe(true);

    await depart({ commandes: { relire_clans: [{ id: 'clan-forge', name: 'Forge', role: 'admin', members: [{ code: 'MOI00001', isMe: true, role: 'admin' }] }] } });
    const r = await retirerMembre(page.membres.find((m) => m.code === 'NIN00004'), 'Nina Petit', (...t) => toasts.push(t));
    expect(r).toEqual({ ok: true });
    expect(page.bannis.map((b) => b.code)).toContain('NIN00004');
    expect(toasts.at(-1)[0]).toContain('ne fait plus partie du clan');
    expect(toasts.at(-1)[1]).toEqual({ nom: 'Nina Petit' });
  });

  it('a 403 on removal names the chief', async () => {
    await depart({ serveur: { 'POST clan-kick': refus(403) } });
    expect((await retirerMembre({ code: 'HUG00003' }, 'Hugo', () => {})).texte).toBe('Seul le chef peut retirer quelqu\'un.');
  });

  it('a report hides the message only once the server accepted it', async () => {
    const c = await depart({ serveur: { 'POST api/report': refus(500, 'reports are closed') } });
    const m = page.messages.find((x) => x.id === 2);
    expect(await signalerMessage(m, 'insult', () => {})).toBe('reports are closed');
    expect([page.signales, postes(c, 'api/report')]).toEqual([[], [{ kind: 'message', chat: 'clan', clanId: 'clan-forge', messageId: 2, reason: 'insult' }]]);
    await depart();
    const toasts = [];
    expect(await signalerMessage(m, 'insult', (t) => toasts.push(t))).toBe(true);
    expect(page.signales).toEqual([2]);
    expect(toasts).toEqual(['Signalement envoyé. Kavro le relit ; personne ne saura que c\'est toi.']);
  });

  it('an e-mail nudge: the body, then the mails left; a refusal gives its text', async () => {
    const c = await depart();
    expect(await envoyerRelanceMail('NIN00004', 'Nina', `  ${'x'.repeat(300)}\r\n`)).toBe(true);
    expect(postes(c, 'api/clan/mail-nudge')[0]).toEqual({ clan: 'clan-forge', member: 'NIN00004', lang: 'fr', message: 'x'.repeat(280) });
    expect([page.relancesMail.reste, typeof page.relancesMail.envoyes.NIN00004]).toEqual([1, 'number']);
    await depart({ serveur: { 'POST api/clan/mail-nudge': refus(409, 'off', 'mail_nudge_off') } });
    expect(await envoyerRelanceMail('NIN00004', 'Nina', '')).toBe('Nina a coupé les relances par e-mail. La relance dans l\'app marche toujours.');
  });

  it('a lock-in launch: its body, a session started when it starts now, 409 under the form', async () => {
    const c = await depart();
    const toasts = [];
    expect(await lancerLockin({ heures: 1, depart: 0 }, (t) => toasts.push(t))).toBe(true);
    expect(postes(c, 'lockin')[0]).toMatchObject({ id: 'clan-forge', hours: 1, startIn: 0 });
    expect(c.appels.some((a) => a.cmd === 'demarrer_session')).toBe(true);
    expect(toasts.at(-1)).toBe('Session de groupe lancée. Tout le clan est prévenu.');
    await depart({ serveur: { 'POST lockin': refus(409) } });
    expect(await lancerLockin({ heures: 2, depart: 10 }, () => {})).toBe('Une session de groupe est déjà prévue.');
  });

  it('a request decided elsewhere (409) leaves the list with its text; the id goes as a number', async () => {
    const c = await depart({ serveur: { 'POST clan-request-decide': refus(409) } });
    const toasts = [];
    await deciderDemande({ id: '41', nom: 'Zoé' }, true, (t) => toasts.push(t));
    expect(postes(c, 'clan-request-decide')).toEqual([{ id: 'clan-forge', requestId: 41, accept: true }]);
    expect([toasts, page.demandesClan.some((d) => d.id === '41')]).toEqual([['Cette demande a déjà été décidée.'], false]);
  });

  it('a member\'s band is read at most once a minute; a block replaces the list from the reply', async () => {
    const c = await depart({ serveur: { 'POST api/blocks': { blocked: [{ code: 'LEA00002', name: 'Léa', blockedAt: 1 }] } } });
    const t = new Date();
    expect((await lireBande('LEA00002', { maintenant: t }))?.work.length).toBeGreaterThan(0);
    await lireBande('LEA00002', { maintenant: new Date(t.getTime() + 30000) });
    expect(c.appels.filter((a) => a.args?.chemin === 'clan-band')).toHaveLength(1);
    expect(await bloquer('LEA00002', true, () => {})).toBe(true);
    expect(page.bloques).toEqual([{ code: 'LEA00002', nom: 'Léa', quand: 1 }]);
  });

  it('volunteering outside a house clan gives the server\'s refusal text', async () => {
    await depart({ serveur: { 'POST api/clan/house-captain': refus(400) } });
    const toasts = [];
    expect(await etreVolontaire(true, (t) => toasts.push(t))).toBe(false);
    expect(toasts).toEqual(['Seul un clan Maison a un chef de la semaine.']);
  });
});

describe('clan goal celebration', () => {
  beforeEach(() => depart({ serveur: { 'GET api/clan/goal': { shown: true, targetHours: 50, seconds: 100, hours: 0, lastWeek: { monday: '2026-02-23', hours: 52, targetHours: 50, reached: true } } } }));
  it('raised once per Monday on the today or clan screen, the Monday remembered', async () => {
    const prefs = { finale_objectif_clan_vus: ['2026-02-16'] };
    const acces = { lire: async (n, d) => prefs[n] ?? d, ecrire: async (n, v) => { prefs[n] = v; } };
    page.ouvert = 'week';
    expect(await verifierCelebration(acces)).toBeNull();
    page.ouvert = 'clan';
    expect(await verifierCelebration(acces)).toEqual({ lundi: '2026-02-23', heures: 52 });
    expect(prefs.finale_objectif_clan_vus).toEqual(['2026-02-16', '2026-02-23']);
    page.celebrationClan = null;
    expect(await verifierCelebration(acces)).toBeNull();
  });
});
