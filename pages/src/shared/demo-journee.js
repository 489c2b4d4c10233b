// The sample day of preview mode (parameters "etat", "tache", "engame", "kd"): what the today model
// is built from, as chargerJournee reads it in the application.
import { statutDemo } from './demo.js';

export function lecturesDemo(parametres, maintenantMs = Date.now()) {
  const maintenant = maintenantMs / 1000;
  const statut = statutDemo(parametres.etat || parametres.param?.('demo') || '');
  const tache = parametres.param?.('tache');
  if (tache !== undefined) statut.tache = tache;
  const kd = parametres.param?.('kd');
  const session = (debut, duree, raison) => ({ start: maintenant - debut, end: maintenant - debut + duree, seconds: duree, endReason: raison, intervals: [] });
  return {
    compteEtat: { connecte: true, clan: { id: 'demo', nom: 'Forge' } },
    journee: {
      seconds: 14520,
      apps: { Code: 8100, Firefox: 3900, Terminal: 2520 },
      sites: { 'github.com': 2400, 'youtube.com': kd ? 1800 : 300 },
      sessions: [session(5 * 3600, 3300, 'manual'), session(3 * 3600, 5400, 'idle')],
      wasted: kd ? 1800 : 300,
      idleEvents: 1,
      redScreens: [{ start: maintenant - 7000, end: maintenant - 6800, removed: 200 }],
    },
    statut,
    objectifH: 8,
    clanBoard: {
      members: [
        { code: 'moi', name: 'Toi', isMe: true, seconds: 14520, liveState: 'working', streakDays: 4 },
        { code: 'lea', name: 'Léa Martin', seconds: 16200, liveState: 'working', currentApp: 'Figma', liveSince: maintenant - 3000, streakDays: 9 },
        { code: 'hugo', name: 'Hugo', seconds: 9000, liveState: 'call', liveSince: maintenant - 900 },
        { code: 'nina', name: 'Nina', seconds: 4000, liveState: 'working', currentApp: 'Code', liveSince: maintenant - 1500 },
      ],
    },
    jeu: { level: 7, points: 180, levelStartsAt: 150, nextLevelAt: 210, streak: { days: 4 } },
    joueur: { inGame: { n: Number(parametres.param?.('engame') ?? 12) } },
    jour: null,
    trophees: [],
    tokensPc: null,
  };
}
