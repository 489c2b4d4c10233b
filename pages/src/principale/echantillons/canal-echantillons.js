// A canal that answers from the fixtures: preview mode and vitest run the real
// services against it. `serveur` and `commandes` override single replies: a value,
// a function of the arguments, or { $refus: error } to reject. `horsLigne`: the server never
// answers (every server call is refused as the core refuses it without a network).
import { SERVEUR, COMMANDES } from './index.js';
import { reponseDeFixture, resoudre, LECTURES_DES_COMMANDES } from './resoudre.js';

const copie = (v) => (v === undefined ? undefined : JSON.parse(JSON.stringify(v)));

export function canalEchantillons({ serveur = {}, commandes = {}, maintenant = () => Date.now(), sansFixtures = false, horsLigne = false } = {}) {
  const appels = [];
  const tableServeur = sansFixtures ? {} : SERVEUR;
  const tableCommandes = sansFixtures ? {} : COMMANDES;

  function repondre(r, args) {
    const v = typeof r === 'function' ? r(args) : r;
    if (v && typeof v === 'object' && '$refus' in v) return Promise.reject(copie(v.$refus));
    return Promise.resolve(copie(v ?? null));
  }

  function api(args) {
    if (horsLigne) return Promise.reject({ erreur: 'network', statut: null, raison: 'noNetwork', inconnue: false });
    const methode = String(args.methode ?? 'GET').toUpperCase();
    const chemin = String(args.chemin ?? '').replace(/^\/+/, '');
    const cle = `${methode} ${chemin}`;
    if (cle in serveur) return repondre(serveur[cle], args.corps);
    if (cle in tableServeur) return Promise.resolve(copie(reponseDeFixture(tableServeur[cle], args.corps, maintenant())));
    if (methode !== 'GET') return Promise.resolve({ ok: true });
    return Promise.reject({ erreur: 'not found', statut: 404, raison: null, inconnue: true });
  }

  return {
    enDirect: false,
    appels,
    appeler(cmd, args = {}) {
      appels.push({ cmd, args: copie(args) });
      if (cmd === 'api') return api(args ?? {});
      if (cmd in commandes) return repondre(commandes[cmd], args);
      if (cmd in tableCommandes) return Promise.resolve(copie(resoudre(tableCommandes[cmd], maintenant())));
      const lecture = LECTURES_DES_COMMANDES[cmd];
      if (lecture && lecture in serveur) return repondre(serveur[lecture], {});
      if (lecture && lecture in tableServeur) return Promise.resolve(copie(reponseDeFixture(tableServeur[lecture], {}, maintenant())));
      return Promise.resolve(null);
    },
    // The server calls made, as "GET api/profile".
    chemins: () => appels.filter((a) => a.cmd === 'api').map((a) => `${a.args.methode} ${a.args.chemin}`),
  };
}
