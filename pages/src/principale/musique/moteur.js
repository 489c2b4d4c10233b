// The focus-music engine of the main page. It decides what plays from the
// counter status, the microphone and the users' commands (rules in regles.js),
// and plays tracks the core fetched through audio elements given by the page.
// Nothing keeps a timer running while no fade, preview or banner is under way, but
// the one that changes the flow music's mood when the active time reaches it.
import {
  AMBIANCES, LISTE_DU_STYLE, PAS_DE_FONDU_MS, compterActifs, etatRapporte, gain, humeur, pasDeFondu,
  pisteSpeciale, prochainePiste, raisonDAttente, secondesAvantHumeur, styleEffectif, stylesPrets, volumeBorne,
} from './regles.js';

// Lengths in seconds.
export const FONDUS = {
  coupure: 0.3, coupureMicro: 0.2, entree: 1.5, entreeApresMicro: 0.4, suivante: 1, fondue: 4,
};
export const SPECIAL = { sortie: 1.25, jingle: 3.5, banniere: 5.2, retrait: 0.65 };
export const DUREE_APERCU_MS = 15000;
export const FIN_PROCHE_S = 4;

const borne01 = (v) => Math.min(1, Math.max(0, v));

/**
 * d: {
 *   appeler(commande, args) → Promise,  adresseLocale(chemin) → address,
 *   creerAudio(adresse) → audio element,  jeterAudio(audio),  adresseJingle,
 *   ecrirePreference(nom, valeur),  textes: { tr, trDe, francais },
 *   maintenant() → ms,  aleatoire() → [0, 1),  minuteur: { poser(f, ms), annuler(h) },
 * }
 * reglages: what lirePreferencesMusique gives.
 */
export function creerMoteurMusique(d, reglages) {
  const m = {
    ...reglages,
    listes: {},
    statut: null,
    micro: false,
    actifs: 0,
    courant: null,
    precedent: null,
    joue: false,
    indisponible: false,
    impossible: false,
    apercu: false,
    attenteSession: reglages.on, // at start the music waits for a session
    derogation: null, // { raison }: the user pressed play while held for `raison`
    banniere: null,
    numero: 0,
  };
  let sessionVue = null;
  let lecteur = null; // { audio, id, proche }
  let generation = 0; // every track start; a later one supersedes an earlier one
  let chargement = false; // a track is being fetched or started
  let speciale = null; // a special start before its track plays: { id, jingle }
  let jingle = null;
  let reprise = null; // a special track to resume after its start was interrupted
  let minuteurApercu = null;
  let depuisNature = 0;
  let dernierStatutMs = null; // when the last status came
  let minuteurHumeur = null;
  const sacs = new Map();
  const fondus = new Map();
  const minuteurs = new Set();
  const elements = new Set(); // every audio element not yet dropped
  let dernierEnvoi = null;
  let arrete = false;

  // ---- timers and fades

  function poser(f, ms) {
    const h = d.minuteur.poser(() => {
      minuteurs.delete(h);
      f();
    }, ms);
    minuteurs.add(h);
    return h;
  }
  function annuler(h) {
    if (h === null || h === undefined) return;
    d.minuteur.annuler(h);
    minuteurs.delete(h);
  }

  function arreterFondu(audio) {
    if (!fondus.has(audio)) return;
    annuler(fondus.get(audio));
    fondus.delete(audio);
  }

  // Steps of 50 ms; the step is taken from the time elapsed, so a page whose
  // timers are slowed (a hidden window) still ends its fades on time.
  function fondre(audio, cible, secondes, fin) {
    arreterFondu(audio);
    const pas = pasDeFondu(secondes);
    const depart = audio.volume;
    const debut = d.maintenant();
    let fait = 0;
    const etape = () => {
      fait = Math.min(pas, Math.max(fait + 1, Math.floor((d.maintenant() - debut) / PAS_DE_FONDU_MS)));
      audio.volume = borne01(depart + ((cible - depart) * fait) / pas);
      if (fait >= pas) {
        fondus.delete(audio);
        fin?.();
        return;
      }
      fondus.set(audio, poser(etape, PAS_DE_FONDU_MS));
    };
    fondus.set(audio, poser(etape, PAS_DE_FONDU_MS));
  }

  function nouvelAudio(adresse) {
    const audio = d.creerAudio(adresse);
    elements.add(audio);
    return audio;
  }

  function jeter(audio) {
    if (!audio) return;
    elements.delete(audio);
    arreterFondu(audio);
    try {
      audio.pause();
    } catch {
      /* already stopped */
    }
    d.jeterAudio?.(audio);
  }

  // ---- state

  const humeurCourante = () => humeur(m.ambiance, m.actifs);
  const raison = () => raisonDAttente(m.statut, m.micro, m.microCoupe);
  const permis = () => m.apercu || (m.on && (m.derogation !== null || (!m.attenteSession && raison() === null)));

  function rapporter(force = false) {
    if (arrete) return;
    const etat = etatRapporte(m, d.textes);
    const texte = JSON.stringify(etat);
    if (!force && texte === dernierEnvoi) return;
    dernierEnvoi = texte;
    attendreLaProchaineHumeur(); // what plays changed
    Promise.resolve()
      .then(() => d.appeler('musique_etat', { etat }))
      .catch(() => {});
  }

  function sauver(nom, valeur) {
    Promise.resolve()
      .then(() => d.ecrirePreference(nom, valeur))
      .catch(() => {});
  }

  function prochaine() {
    const style = styleEffectif(m.style, m.listes);
    const r = prochainePiste(
      sacs,
      {
        listeDuStyle: style === 'flow' ? null : m.listes[LISTE_DU_STYLE[style]],
        humeur: humeurCourante(),
        depuisNature,
        dernier: m.courant,
      },
      d.aleatoire,
    );
    depuisNature = r.depuisNature;
    return r.id;
  }

  // ---- the special start and its banner

  function finirBanniere() {
    m.banniere = null;
  }

  // Drops a special start whose track has not begun; its jingle fades out.
  function annulerSpeciale() {
    if (!speciale) return null;
    const { id, jingle: j } = speciale;
    speciale = null;
    fondre(j, 0, FONDUS.coupure, () => jeter(j));
    if (jingle === j) jingle = null;
    return id;
  }

  function demarrerSpeciale(nouveau, ancien, jeton) {
    const infos = pisteSpeciale(nouveau.id);
    const j = nouvelAudio(d.adresseJingle);
    j.volume = gain(m.volume);
    if (jingle) jeter(jingle);
    jingle = j;
    speciale = { id: nouveau.id, jingle: j };
    m.joue = true;
    Promise.resolve()
      .then(() => j.play())
      .then(() => {
        if (jeton !== generation) jeter(j); // a newer start has begun meanwhile
      })
      .catch(() => {});
    if (ancien) fondre(ancien.audio, 0, SPECIAL.sortie, () => jeter(ancien.audio));
    const attente = Math.max(0, SPECIAL.sortie - (Number(j.currentTime) || 0));
    poser(async () => {
      if (jeton !== generation || speciale?.jingle !== j) return;
      speciale = null;
      nouveau.audio.volume = gain(m.volume);
      try {
        await nouveau.audio.play();
      } catch {
        if (jeton !== generation) return taireSiInutile(nouveau.audio);
        chargement = false;
        m.impossible = true;
        arreterLecture();
        rapporter();
        return;
      }
      if (jeton !== generation) return taireSiInutile(nouveau.audio);
      chargement = false;
      const t = d.maintenant() / 1000;
      const banniere = {
        titre: infos.titre, artiste: infos.artiste, debut: t, fin: t + SPECIAL.banniere,
        battement: infos.battement, premier: infos.premier, numero: ++m.numero,
      };
      m.banniere = banniere;
      m.joue = true;
      m.indisponible = false;
      poser(() => {
        if (jingle === j) jingle = null;
        jeter(j);
      }, SPECIAL.jingle * 1000);
      poser(() => retirerBanniere(banniere), (SPECIAL.banniere + SPECIAL.retrait) * 1000);
      rapporter();
    }, attente * 1000);
  }

  function retirerBanniere(banniere) {
    if (m.banniere !== banniere) return;
    m.banniere = null;
    rapporter();
  }

  function rangerBanniere() {
    if (!m.banniere) return;
    const banniere = { ...m.banniere, fin: d.maintenant() / 1000 };
    m.banniere = banniere;
    poser(() => retirerBanniere(banniere), SPECIAL.retrait * 1000);
    rapporter();
  }

  // ---- playing

  function surveiller(l) {
    const suivante = (fondu) => {
      if (lecteur !== l || l.proche || !m.joue) return;
      l.proche = true;
      jouerPiste(prochaine(), fondu);
    };
    l.audio.addEventListener?.('timeupdate', () => {
      const reste = Number(l.audio.duration) - Number(l.audio.currentTime);
      if (Number.isFinite(reste) && reste < FIN_PROCHE_S) suivante(FONDUS.fondue);
    });
    l.audio.addEventListener?.('ended', () => suivante(FONDUS.suivante));
  }

  // A play() that answered after the music was stopped must not go on unheard.
  function taireSiInutile(audio) {
    if (fondus.has(audio) || (m.joue && lecteur?.audio === audio)) return;
    try {
      audio.pause();
    } catch {
      /* already stopped */
    }
  }

  // Stops the music at once (a failure): the playing track fades out and is kept.
  function arreterLecture() {
    m.joue = false;
    if (lecteur) {
      const a = lecteur.audio;
      fondre(a, 0, FONDUS.coupure, () => a.pause());
    }
  }

  async function jouerPiste(id, fondu, { sansSpeciale = false } = {}) {
    if (!id) return;
    const jeton = ++generation;
    chargement = true;
    annulerSpeciale();
    finirBanniere();
    m.impossible = false;
    // A reply with no file is as much a failure as a refusal.
    const chemin = await d.appeler('musique_piste', { nom: id }).catch(() => null);
    if (jeton !== generation || arrete) return;
    if (!chemin) {
      chargement = false;
      m.indisponible = true;
      arreterLecture();
      rapporter();
      return;
    }
    if (!permis()) {
      chargement = false;
      rapporter();
      return;
    }
    m.indisponible = false;
    const audio = nouvelAudio(d.adresseLocale(String(chemin)));
    audio.volume = 0;
    const ancien = lecteur;
    const avant = { courant: m.courant, precedent: m.precedent };
    const nouveau = { audio, id, proche: false };
    lecteur = nouveau;
    m.precedent = m.courant;
    m.courant = id;
    surveiller(nouveau);
    if (!sansSpeciale && !m.apercu && pisteSpeciale(id)) {
      demarrerSpeciale(nouveau, ancien, jeton);
      rapporter();
      return;
    }
    try {
      await audio.play();
    } catch {
      if (jeton !== generation) return taireSiInutile(audio);
      chargement = false;
      jeter(audio);
      lecteur = ancien;
      m.courant = avant.courant;
      m.precedent = avant.precedent;
      m.impossible = true;
      arreterLecture();
      rapporter();
      return;
    }
    if (jeton !== generation) return taireSiInutile(audio);
    chargement = false;
    fondre(audio, gain(m.volume), fondu);
    if (ancien) fondre(ancien.audio, 0, fondu, () => jeter(ancien.audio));
    m.joue = true;
    rapporter();
  }

  function demarrer(entree = FONDUS.entree) {
    if (reprise) {
      const id = reprise;
      reprise = null;
      jouerPiste(id, FONDUS.entree, { sansSpeciale: true });
      return;
    }
    if (lecteur && (lecteur.audio.paused || fondus.has(lecteur.audio))) {
      const { audio } = lecteur;
      const jeton = ++generation;
      m.joue = true;
      Promise.resolve()
        .then(() => (audio.paused ? audio.play() : undefined))
        .then(
          () => {
            if (jeton === generation && m.joue) fondre(audio, gain(m.volume), entree);
            else taireSiInutile(audio);
          },
          () => {
            if (jeton !== generation) return;
            m.impossible = true;
            m.joue = false;
            rapporter();
          },
        );
      return;
    }
    jouerPiste(prochaine(), FONDUS.suivante);
  }

  // Fades the music out, keeping the track to resume it.
  function couper(secondes = FONDUS.coupure) {
    generation++; // a start under way stops where it is
    chargement = false;
    const interrompue = annulerSpeciale();
    if (interrompue) reprise = interrompue;
    m.joue = false;
    if (lecteur) {
      const a = lecteur.audio;
      fondre(a, 0, secondes, () => a.pause());
    }
  }

  // A track that could not be fetched or played is not tried again at every
  // status (each try would fetch another one): the user's play, switch or
  // preview clears the failure first.
  function decider({ entree, coupure } = {}) {
    const enCours = m.joue || chargement;
    const echec = m.indisponible || m.impossible;
    if (permis() && !enCours && !echec) demarrer(entree);
    else if (!permis() && enCours) couper(coupure);
    rapporter();
  }

  // The user's override holds only for the reason it was taken for.
  function verifierDerogation() {
    if (m.derogation && m.derogation.raison !== raison()) m.derogation = null;
  }

  function finirApercu() {
    m.apercu = false;
    annuler(minuteurApercu);
    minuteurApercu = null;
  }

  // ---- inputs

  function statut(s) {
    if (arrete || !s || typeof s !== 'object') return;
    const avant = humeurCourante();
    const maintenant = d.maintenant();
    // The seconds since the last status, but the one this status stands for, were the last status's.
    const entre = dernierStatutMs === null ? 0 : Math.max(0, Math.round((maintenant - dernierStatutMs) / 1000) - 1);
    dernierStatutMs = maintenant;
    if (m.statut) m.actifs = compterActifs(m.actifs, m.statut, m.joue, entre);
    m.actifs = compterActifs(m.actifs, s, m.joue);
    m.statut = s;
    const session = s.sessionEnCours === true;
    if (session && sessionVue !== true) m.attenteSession = false;
    else if (!session && sessionVue === true && m.joue) {
      m.derogation = null;
      couper(FONDUS.coupure);
      m.attenteSession = true;
    }
    sessionVue = session;
    verifierDerogation();
    if (m.joue && !chargement && styleEffectif(m.style, m.listes) === 'flow' && humeurCourante() !== avant) {
      jouerPiste(prochaine(), FONDUS.fondue);
    }
    decider();
    attendreLaProchaineHumeur();
  }

  // While the flow music plays and the status lasts, the mood moves on by itself: the
  // same status again at that moment counts the seconds and changes the track.
  function attendreLaProchaineHumeur() {
    annuler(minuteurHumeur);
    minuteurHumeur = null;
    if (!m.joue || styleEffectif(m.style, m.listes) !== 'flow') return;
    const secondes = secondesAvantHumeur(m.ambiance, m.actifs, m.statut, m.joue);
    if (secondes !== null) minuteurHumeur = poser(() => statut(m.statut), secondes * 1000);
  }

  function micro(allume) {
    if (arrete) return;
    const avant = m.micro;
    m.micro = allume === true;
    verifierDerogation();
    if (!permis() && (m.joue || chargement)) {
      couper(raison() === 'micro' ? FONDUS.coupureMicro : FONDUS.coupure);
      rapporter();
      return;
    }
    decider({ entree: avant && !m.micro ? FONDUS.entreeApresMicro : FONDUS.entree });
  }

  function basculer() {
    m.on = !m.on;
    m.derogation = null;
    m.attenteSession = false;
    m.indisponible = false;
    m.impossible = false;
    if (!m.on) finirApercu();
    sauver('musiqueOn', m.on);
    if (m.on) {
      decider();
      return;
    }
    couper(FONDUS.coupure);
    reprise = null;
    if (lecteur) {
      const a = lecteur.audio;
      fondre(a, 0, FONDUS.coupure, () => jeter(a));
      lecteur = null;
    }
    rapporter();
  }

  function chargerStyles() {
    return Promise.resolve()
      .then(() => d.appeler('musique_styles', {}))
      .then(
        (v) => (m.listes = v && typeof v === 'object' ? v : {}),
        () => (m.listes = {}),
      )
      .then(() => rapporter());
  }

  const COMMANDES = {
    basculer,
    bouton() {
      if (m.on && !m.joue && !m.apercu) {
        m.derogation = { raison: raison() };
        m.attenteSession = false;
        m.indisponible = false;
        m.impossible = false;
        decider();
      } else basculer();
    },
    basculer_vers(v) {
      if (typeof v === 'boolean' && v !== m.on) basculer();
    },
    allumer() {
      if (!m.on) basculer();
    },
    apres() {
      if (m.joue) jouerPiste(prochaine(), FONDUS.suivante);
    },
    avant() {
      if (m.joue && m.precedent) jouerPiste(m.precedent, FONDUS.suivante);
    },
    volume(v) {
      if (typeof v !== 'number' || !Number.isFinite(v)) return;
      m.volume = volumeBorne(v);
      sauver('musiqueVolume', m.volume);
      for (const a of [lecteur?.audio, jingle]) {
        if (!a) continue;
        arreterFondu(a);
        a.volume = gain(m.volume);
      }
      rapporter();
    },
    ambiance(v) {
      if (!AMBIANCES.includes(v)) return;
      m.ambiance = v;
      sauver('musiqueAmbiance', v);
      if (m.joue) jouerPiste(prochaine(), FONDUS.fondue);
      rapporter();
    },
    style(v) {
      if (!stylesPrets(m.listes).includes(v)) {
        chargerStyles();
        return;
      }
      const avant = styleEffectif(m.style, m.listes);
      m.style = v;
      sauver('musiqueStyle', v);
      if (!m.on) basculer();
      else if (m.joue && styleEffectif(m.style, m.listes) !== avant) jouerPiste(prochaine(), FONDUS.fondue);
      rapporter();
    },
    apercu() {
      if (m.apercu) {
        finirApercu();
        decider();
        return;
      }
      if (!m.on) return;
      m.apercu = true;
      m.indisponible = false;
      m.impossible = false;
      minuteurApercu = poser(() => {
        minuteurApercu = null;
        m.apercu = false;
        decider();
      }, DUREE_APERCU_MS);
      decider();
    },
    micro_coupe(v) {
      if (typeof v !== 'boolean') return;
      m.microCoupe = v;
      sauver('musiqueMicro', v);
      if (m.on) {
        verifierDerogation();
        decider();
      }
    },
    etat() {
      rapporter(true);
    },
    special_ranger: rangerBanniere,
  };

  function commande(nom, valeur) {
    if (arrete) return;
    COMMANDES[nom]?.(valeur ?? null);
  }

  function arreter() {
    arrete = true;
    for (const h of minuteurs) d.minuteur.annuler(h);
    minuteurs.clear();
    fondus.clear();
    for (const a of elements) {
      try {
        a.pause();
      } catch {
        /* already stopped */
      }
    }
  }

  return {
    statut,
    micro,
    commande,
    chargerStyles,
    rapporter,
    arreter,
    // For tests and checks: the state record and the timers still pending.
    etat: () => ({ ...m, humeur: humeurCourante(), enAttente: minuteurs.size }),
  };
}
