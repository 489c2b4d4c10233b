// Saving the settings by difference: after the model is read, a snapshot keeps
// each field as text; every change of the model is compared with it field by
// field and sends one write per changed field. A read (the model read again, a
// switch put back) replaces the snapshot and never counts as a change.
//
// A write is a plain description the caller runs:
//   { genre: 'pref', nom, valeur }          preference of the shared store
//   { genre: 'compteur', nom, valeur }      changer_reglage_compteur
//   { genre: 'demarrage', actif }           changer_demarrage_avec_windows
//   { genre: 'musique', commande, valeur }  musique_commande
//   { genre: 'langue', valeur }             preference, "kavro.langue", reload
//   { genre: 'serveur', chemin, corps }     POST through the server wrapper

export const ATTENTE_SITES_MS = 600;

const pref = (nom) => (v) => [{ genre: 'pref', nom, valeur: v }];
const compteur = (nom) => (v) => [{ genre: 'compteur', nom, valeur: v }];
const musique = (commande) => (v) => [{ genre: 'musique', commande, valeur: v }];
const simple = (nom, ecrire, extra = {}) => ({ lire: (m) => m[nom], poser: (m, v) => { m[nom] = v; }, ecrire, ...extra });

export const CHAMPS = {
  mode: simple('mode', pref('modeChrono')),
  objectifHeures: simple('objectifHeures', pref('objectifJour')),
  demarrerAvecWindows: simple('demarrerAvecWindows', (v) => [{ genre: 'demarrage', actif: v }]),
  auto: simple('auto', compteur('autoStart')),
  reunion: simple('reunion', compteur('meetingDetection')),
  rougeSilencieux: simple('rougeSilencieux', compteur('redScreenSilent')),
  sites: simple('sites', compteur('distractingSites'), { attente: ATTENTE_SITES_MS }),
  sons: simple('sons', (v) => [{ genre: 'compteur', nom: 'soundEnabled', valeur: v }, { genre: 'pref', nom: 'sons', valeur: v }]),
  volume: simple('volume', pref('volumeSons')),
  attenteIA: simple('attenteIA', pref('attenteIA')),
  musique: simple('musique', musique('basculer_vers')),
  ambiance: simple('ambiance', musique('ambiance')),
  volumeMusique: simple('volumeMusique', musique('volume')),
  micCoupe: simple('micCoupe', musique('micro_coupe')),
  alerteFlamme: simple('alerteFlamme', pref('alerteFlamme')),
  alerteDepasse: simple('alerteDepasse', pref('alerteDepasse')),
  alerteSemaine: simple('alerteSemaine', pref('alerteSemaine')),
  langue: simple('langue', (v) => [{ genre: 'langue', valeur: v }]),
  dev: simple('dev', pref('dev')),
  finaleFormes: simple('finaleFormes', pref('finale_formes')),
  finaleVannes: simple('finaleVannes', pref('finale_vannes')),
  partageApps: simple('partageApps', (v) => [{ genre: 'serveur', chemin: 'me', corps: { shareApps: v } }]),
  classementVisible: {
    lire: (m) => m.classementTous?.visible ?? null,
    poser: (m, v) => { if (m.classementTous && v !== null) m.classementTous.visible = v; },
    ecrire: (v) => [{ genre: 'serveur', chemin: 'api/ranking/global', corps: { visible: v } }],
  },
  profilPublic: {
    lire: (m) => (m.profilPublic ? { enabled: m.profilPublic.actif, show: { ...m.profilPublic.show } } : null),
    poser: (m, v) => {
      if (!m.profilPublic || !v) return;
      m.profilPublic.actif = v.enabled;
      m.profilPublic.show = { ...v.show };
    },
    ecrire: (v) => [{ genre: 'serveur', chemin: 'api/public-profile', corps: { enabled: v.enabled, show: v.show } }],
  },
  rougesVisibles: simple('rougesVisibles', (v) => [{ genre: 'serveur', chemin: 'api/me/sharing', corps: { redScreensVisible: v } }]),
  tokensVisibles: simple('tokensVisibles', (v) => [{ genre: 'serveur', chemin: 'api/me/sharing', corps: { tokensVisible: v } }]),
  mails: simple('mails', (v) => [{ genre: 'serveur', chemin: 'api/me/mail', corps: { nudges: v.nudges, news: v.news } }]),
};

const texte = (v) => (v === undefined ? 'null' : JSON.stringify(v));
const copie = (v) => (v === undefined ? null : JSON.parse(JSON.stringify(v)));

// Every field written as text.
export function instantane(modele) {
  return Object.fromEntries(Object.entries(CHAMPS).map(([nom, c]) => [nom, texte(c.lire(modele))]));
}

// The fields whose text changed. A field that was not read (null) and now has a
// value came from a read, never from the user: it is not a change.
export function champsChanges(avant, apres) {
  return Object.keys(CHAMPS).filter((nom) => avant[nom] !== apres[nom] && avant[nom] !== 'null' && apres[nom] !== 'null');
}

export const ecrituresDe = (nom, modele) => CHAMPS[nom].ecrire(copie(CHAMPS[nom].lire(modele)), modele);

// The saver of one model.
//   executer(ecriture) → Promise<{ ok, erreur? }>   runs one write
//   relire() → Promise<model|null>                  the model read again
//   echec(nom, ecriture, erreur)                    a refused write (its toast)
//   poser(nouveau)                                  puts a read model into the reactive one
export function creerEnregistreur({ executer, relire = async () => null, echec = () => {}, poser, minuterie = globalThis }) {
  let photo = null; // { textes, valeurs } of the last read or write
  const enAttente = new Map(); // field → timer of a delayed write
  let lecture = 0;

  function prendre(modele) {
    photo = {
      textes: instantane(modele),
      valeurs: Object.fromEntries(Object.entries(CHAMPS).map(([nom, c]) => [nom, copie(c.lire(modele))])),
    };
  }

  // A field put back as it was last read, as a read (the snapshot follows).
  function remettre(modele, nom, valeur) {
    CHAMPS[nom].poser(modele, copie(valeur));
    photo.textes[nom] = texte(CHAMPS[nom].lire(modele));
    photo.valeurs[nom] = copie(valeur);
  }

  async function lireAnouveau(modele) {
    const n = ++lecture;
    const nouveau = await relire();
    if (!nouveau || n !== lecture) return;
    // A field whose delayed write is still waiting keeps what the user typed.
    for (const nom of enAttente.keys()) CHAMPS[nom].poser(nouveau, copie(CHAMPS[nom].lire(modele)));
    const avant = photo;
    prendre(nouveau);
    for (const nom of enAttente.keys()) photo.valeurs[nom] = avant.valeurs[nom];
    poser(nouveau);
  }

  async function envoyer(modele, nom, avant) {
    const ecritures = ecrituresDe(nom, modele);
    let serveur = false;
    for (const e of ecritures) {
      const r = await executer(e);
      if (e.genre === 'serveur') serveur = true;
      if (!r?.ok) {
        // Start at sign-in is read back from the system; the others go back to what they were.
        const retour = e.genre === 'demarrage' && typeof r?.valeur === 'boolean' ? r.valeur : avant;
        if (retour !== undefined) remettre(modele, nom, retour);
        echec(nom, e, r?.erreur);
        return;
      }
      if (e.genre === 'demarrage' && typeof r.valeur === 'boolean') remettre(modele, nom, r.valeur);
    }
    if (serveur) await lireAnouveau(modele);
  }

  return {
    // The model as read: the snapshot, no write.
    lu(modele) {
      prendre(modele);
    },
    // A field put back (or set) as a read.
    remettre,
    // Each change of the model: one write per changed field.
    voir(modele) {
      if (!photo) return [];
      const textes = instantane(modele);
      const changes = champsChanges(photo.textes, textes);
      for (const nom of changes) {
        const avant = photo.valeurs[nom];
        photo.textes[nom] = textes[nom];
        photo.valeurs[nom] = copie(CHAMPS[nom].lire(modele));
        const attente = CHAMPS[nom].attente;
        if (attente) {
          minuterie.clearTimeout(enAttente.get(nom));
          enAttente.set(nom, minuterie.setTimeout(() => {
            enAttente.delete(nom);
            envoyer(modele, nom, undefined);
          }, attente));
        } else {
          envoyer(modele, nom, avant);
        }
      }
      return changes;
    },
    // Delayed writes go now (the screen closes).
    vider(modele) {
      for (const [nom, minuteur] of [...enAttente]) {
        minuterie.clearTimeout(minuteur);
        enAttente.delete(nom);
        envoyer(modele, nom, undefined);
      }
    },
    attendues: () => [...enAttente.keys()],
  };
}
