// The music engine's rules, free of audio and timers: moods and their tracks,
// hold reasons, the bag of tracks, gains and fades, labels and the reported state.

export const PISTES_DES_HUMEURS = {
  calm: ['s1-thymotic-moments', 's1-traveling-in-binaural', 's1-what-cant-be-undone', 's2-catatonia', 's2-orthosie',
    's2-the-divine-BGaYkzX'],
  flow: ['s2-annas-log', 's2-catatonia', 's2-commence-orbit-Bvq', 's2-erasing-the-page', 's2-lost-empire',
    's2-lucidity-flux', 's2-omfamnad', 's2-orthosie', 's2-particle-emission', 's2-solar-plexus-369',
    's2-sunshine-rain', 's2-the-divine-BGaYkzX'],
  deep: ['s3-a-gentle-pulse', 's3-aquarius', 's3-beneath-the-waves', 's3-clearer-views', 's3-holding-on-to-hope',
    's3-opposite-to-destruction', 's3-pollinia', 's3-sailor-dream', 's3-satellites', 's3-the-lost-forest',
    's3-tiny-surprises', 's3-travel-to-centaurus', 's3-video-call-from-los-angeles'],
  nature: ['rain-01-resting-loopable', 'rain-03-drainpipe', 'rain-04-playbox-cove', 'rain-05-light-rainfall',
    'wind-04-gusts-snow-howling', 'wind-05-mountain-leaves'],
};

export const AMBIANCES = ['auto', 'calm', 'flow', 'deep', 'rain'];
export const STYLES = ['flow', 'techno', 'rap', 'smooth'];
// The style lists of `musique_styles` are named with a capital.
export const LISTE_DU_STYLE = { techno: 'Techno', rap: 'Rap', smooth: 'Smooth' };

export const ACTIFS_POUR_FLOW = 480; // 8 minutes of active statuses, one a second
export const ACTIFS_POUR_DEEP = 2400; // 40 minutes
export const MOODS_AVANT_NATURE = 3;

// Tracks that open with the "special-sound" jingle and a banner in the bar.
export const PISTES_SPECIALES = [
  { cle: 'kavroanthem', titre: 'Kavro Anthem', artiste: 'Kavro Sound', battement: 0.469, premier: 0.12 },
  { cle: 'nightshift', titre: 'Night Shift', artiste: 'Kavro Sound', battement: 0.5, premier: 0.25 },
  { cle: 'deepfocus', titre: 'Deep Focus', artiste: 'Kavro Sound', battement: 0.545, premier: 0 },
  { cle: 'lastsprint', titre: 'Last Sprint', artiste: 'Kavro Sound', battement: 0.4, premier: 0.05 },
];

export const TEXTES_DES_RAISONS = {
  call: 'call', meeting: 'meeting', micro: 'mic on', lostTime: 'lost time', redScreen: 'red screen', away: 'away',
};

export const PREFERENCES_PAR_DEFAUT = {
  musiqueOn: true, musiqueAmbiance: 'auto', musiqueVolume: 50, musiqueStyle: 'flow', musiqueMicro: true,
};

const borner = (v, min, max) => Math.min(max, Math.max(min, v));

export function volumeBorne(v) {
  const n = Number(v);
  return Number.isFinite(n) ? borner(n, 0, 100) : 0;
}

// The gain of every audio element of the player.
export function gain(volume) {
  return Math.min(1, (volumeBorne(volume) / 100) ** 2);
}

// A fade moves in steps of 50 ms.
export const PAS_DE_FONDU_MS = 50;
export function pasDeFondu(secondes) {
  return Math.max(1, Math.round(secondes * 20));
}

// The five preferences as the engine reads them once at its start.
export function lirePreferencesMusique(prefs = {}) {
  const v = (nom) => (prefs[nom] === undefined || prefs[nom] === null ? PREFERENCES_PAR_DEFAUT[nom] : prefs[nom]);
  return {
    on: v('musiqueOn') !== false,
    ambiance: AMBIANCES.includes(v('musiqueAmbiance')) ? v('musiqueAmbiance') : 'auto',
    volume: volumeBorne(v('musiqueVolume')),
    style: STYLES.includes(v('musiqueStyle')) ? v('musiqueStyle') : 'flow',
    microCoupe: v('musiqueMicro') !== false,
  };
}

// Why nothing may play now, from the last status and the microphone; null when nothing holds.
export function raisonDAttente(statut, microAllume, microCoupe) {
  const s = statut ?? {};
  const session = s.sessionEnCours === true;
  if (s.enAppel === true) return 'call';
  if (s.enReunion === true || (session && s.statut === 'MEETING')) return 'meeting';
  if (microAllume && microCoupe) return 'micro';
  if (session && s.statut === 'IDLE') return 'redScreen';
  if (session && s.statut === 'SCROLLING') return 'lostTime';
  if (!session && Number(s.secondesInactif) >= 180) return 'away';
  return null;
}

// The count of consecutive ACTIVE seconds after `secondes` more of a status (a status
// stands for one second: a window on screen hears one each second, a hidden one only
// when something changes, and then counts the seconds in between).
export function compterActifs(actifs, statut, joue, secondes = 1) {
  const s = statut ?? {};
  if (s.sessionEnCours !== true) return joue ? actifs + secondes : actifs;
  if (s.enAppel === true) return actifs;
  if (s.statut === 'ACTIVE') return actifs + secondes;
  if (['SCROLLING', 'IDLE', 'NO SESSION'].includes(s.statut)) return 0;
  return actifs;
}

// Seconds until the automatic mood changes while this status lasts; null when it never will.
export function secondesAvantHumeur(ambiance, actifs, statut, joue) {
  if (ambiance !== 'auto' || compterActifs(actifs, statut, joue) <= actifs) return null;
  const seuil = [ACTIFS_POUR_FLOW, ACTIFS_POUR_DEEP].find((s) => s > actifs);
  return seuil === undefined ? null : seuil - actifs;
}

// The mood the music follows: none for the rain ambiance.
export function humeur(ambiance, actifs) {
  if (ambiance === 'rain') return null;
  if (ambiance !== 'auto') return ambiance;
  if (actifs >= ACTIFS_POUR_DEEP) return 'deep';
  if (actifs >= ACTIFS_POUR_FLOW) return 'flow';
  return 'calm';
}

export function stylesPrets(listes) {
  return STYLES.filter((s) => s === 'flow' || (Array.isArray(listes?.[LISTE_DU_STYLE[s]]) && listes[LISTE_DU_STYLE[s]].length > 0));
}

export function styleEffectif(style, listes) {
  return stylesPrets(listes).includes(style) ? style : 'flow';
}

// The id reduced to its last path part without extension, ASCII letters and digits, lower case.
export function cleDePiste(id) {
  const dernier = String(id).split('/').pop();
  const point = dernier.lastIndexOf('.');
  const tige = point > 0 ? dernier.slice(0, point) : dernier;
  return tige.replace(/[^A-Za-z0-9]/g, '').toLowerCase();
}

export function pisteSpeciale(id) {
  const cle = cleDePiste(id);
  return PISTES_SPECIALES.find((p) => p.cle === cle) ?? null;
}

// Every element gets a random sort key: an unbiased shuffle.
export function melanger(liste, aleatoire = Math.random) {
  return liste.map((id) => ({ id, cle: aleatoire() })).sort((a, b) => a.cle - b.cle).map((e) => e.id);
}

// The next track from the bags (a Map kept by the engine). Returns the id and the
// new count of mood tracks since the last nature track.
export function prochainePiste(sacs, { listeDuStyle, humeur: h, depuisNature, dernier }, aleatoire = Math.random) {
  if (listeDuStyle && listeDuStyle.length) {
    const cle = 'style:' + listeDuStyle.join('|');
    if (!sacs.get(cle)?.length) {
      const base = listeDuStyle.length > 1 ? listeDuStyle.filter((id) => id !== dernier) : listeDuStyle;
      sacs.set(cle, melanger(base, aleatoire));
    }
    return { id: sacs.get(cle).shift(), depuisNature };
  }
  const nature = h === null || depuisNature >= MOODS_AVANT_NATURE;
  const cle = nature ? 'nature' : h;
  if (!sacs.get(cle)?.length) {
    const liste = PISTES_DES_HUMEURS[cle].filter((id) => id !== dernier);
    sacs.set(cle, melanger(liste, aleatoire));
  }
  return { id: sacs.get(cle).shift(), depuisNature: nature ? 0 : depuisNature + 1 };
}

// What plays, as the bar and the menu show it.
export function etiquette({ style, id, ambiance, humeur: h }, tr) {
  if (style !== 'flow') return LISTE_DU_STYLE[style];
  const piste = String(id ?? '');
  if (piste.startsWith('rain')) return tr('Rain');
  if (piste.startsWith('wind')) return tr('Wind');
  if (ambiance === 'rain') return tr('Rain only');
  if (h === 'deep') return 'Deep';
  if (h === 'flow') return 'Flow';
  return tr('Calm');
}

// The state sent with `musique_etat`. `m` is the engine's state record.
export function etatRapporte(m, { tr, trDe, francais }) {
  const style = styleEffectif(m.style, m.listes);
  const base = { on: m.on, volume: m.volume, style, prets: stylesPrets(m.listes) };
  if (!m.on) return base;
  const apercu = m.apercu === true;
  if (m.indisponible) return { ...base, attente: francais ? 'Indisponible pour l’instant' : 'Not available right now', apercu };
  if (m.impossible) return { ...base, attente: francais ? 'Lecture impossible' : 'Can’t play', apercu };
  if (m.joue) {
    const etat = { ...base, joue: etiquette({ style, id: m.courant, ambiance: m.ambiance, humeur: humeur(m.ambiance, m.actifs) }, tr), apercu };
    if (m.banniere) etat.special = { ...m.banniere };
    return etat;
  }
  if (m.attenteSession) return { ...base, attente: tr('Starts with your next session'), apercu };
  const raison = raisonDAttente(m.statut, m.micro, m.microCoupe);
  const enPause = trDe('IslandModel', 'Paused');
  return { ...base, attente: raison ? enPause + ' · ' + tr(TEXTES_DES_RAISONS[raison]) : enPause, apercu };
}
