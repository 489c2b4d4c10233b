// Whether a card has the figures it shows: a data set read this run ("ok") or drawn from
// what was kept ("garde"); "attente" (first read under way) and "hors" (no server, nothing
// kept) have none, and the card says so instead of showing a new player's figures.
import { tr } from '../../shared/traduction.js';

export const aDesChiffres = (lu) => lu === 'ok' || lu === 'garde';

// The clan board's state: its members kept from the last start count as figures until the read.
export const etatDuClan = (p) => (p.clanLu === 'attente' && p.membres.length ? 'garde' : p.clanLu);

// Whether the way into a clan waits for the network: offline, or the core has not read the
// account's clans yet (a player without a clan in the store may still have one).
export const clanAuRetourDuReseau = (p) => p.horsLigne === true || p.compte?.clansLus === false;

// What a card without its figures says: loading while the first read runs, else `hors`
// (its own "shows as soon as the server answers").
export const texteSansChiffres = (lu, hors) => (lu === 'hors' ? hors : tr('Loading…'));
