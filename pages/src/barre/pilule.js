// What the bar's pill shows: pure functions of the counter status, the today
// model and the page's flags, so every rule can be checked without a page.
import { trDe, tr, francais } from '../shared/api.js';
import { traducteurDe } from '../shared/traduction.js';
import { dureeBas, dureeCourte, hms, heuresMinutes, minsec, prenom, isole } from '../shared/formats.js';
import { ecartDevant, enGamePilule } from '../shared/journee.js';

const G = 'IslandModel';

export const hm = (s, fr = francais) => (fr ? dureeBas(s, true) : heuresMinutes(s));
export const dur = (s, fr = francais) => (fr ? dureeBas(s, true) : dureeCourte(s));

export function finOff(session) {
  if (session.offJusquaDemain || typeof session.offJusqua !== 'number') return tr('until tomorrow');
  const d = new Date(session.offJusqua > 1e11 ? session.offJusqua : session.offJusqua * 1000);
  return tr('until %@', `${d.getHours()}:${String(d.getMinutes()).padStart(2, '0')}`);
}

// Seconds before the red screen comes (or, while it shows, before the session ends).
export function avantRouge(s) {
  if (!s || !s.sessionEnCours || s.enPause || s.enAppel || s.enReunion) return null;
  if (s.statut === 'IDLE') return Math.max(0, Number(s.graceRestante) || 0);
  const d = Number(s.delaiRouge) > 0 ? Number(s.delaiRouge) : 180;
  const inactif = Number(s.secondesInactif) || 0;
  if (s.statut === 'ACTIVE' && inactif >= Math.max(0, d - 60)) return Math.max(0, d - inactif);
  return null;
}

export function couperTache(tache) {
  const t = String(tache ?? '').trim();
  if (!t) return null;
  const car = [...t];
  if (car.length <= 22) return t;
  let debut = car.slice(0, 21).join('');
  const blanc = debut.lastIndexOf(' ');
  if (blanc > 0) debut = debut.slice(0, blanc);
  return debut.trimEnd() + '…';
}

export function couperSite(site) {
  const car = [...String(site ?? '')];
  if (car.length <= 22) return car.join('');
  return car.slice(0, 21).join('').trimEnd() + '…';
}

export function texteAttente(attente) {
  if (!attente || !(attente.nombre > 0)) return null;
  const outils = attente.outils ?? [];
  const nom = (o) => (o === 'codex' ? 'Codex' : 'Claude');
  if (attente.nombre === 1) return nom(outils[0]) + ' done';
  if (outils.length && outils.every((o) => o === outils[0])) return `${attente.nombre} ${nom(outils[0])} done`;
  return `${attente.nombre} sessions done`;
}

// The goal countdown before the evening verdict ("kavro-173c-journee").
export function lireReglageSoir(texte) {
  try {
    const v = JSON.parse(texte ?? 'null');
    return {
      verdictH: typeof v?.verdictH === 'number' ? v.verdictH : 20,
      jours: Array.isArray(v?.jours) ? v.jours.filter((j) => typeof j === 'number') : [],
    };
  } catch {
    return { verdictH: 20, jours: [] };
  }
}

export function compteAReboursObjectif({ reglage, maintenant, phase, objectif, compte }) {
  const { verdictH, jours } = reglage;
  if (!(verdictH >= 1 && verdictH <= 24)) return null;
  const d = new Date(maintenant);
  const jour = d.getDay() === 0 ? 7 : d.getDay();
  if (jours.length && !jours.some((j) => (j === 0 ? 7 : j) === jour)) return null;
  if (phase === 'off' || !(objectif > 0) || compte >= objectif) return null;
  const verdict = new Date(d);
  verdict.setHours(verdictH, 0, 0, 0);
  const avant = (verdict.getTime() - d.getTime()) / 1000;
  if (avant <= 0 || avant > 7200) return null;
  const besoin = Math.ceil((objectif - compte) / 60) * 60;
  const reste = Math.floor(avant / 60) * 60;
  const profondeur = Math.min(1, Math.max(0, 1 - reste / 7200));
  return { besoin, reste, profondeur };
}

export function teinteNuit(profondeur, panneau = false) {
  const m = (a, b) => Math.round(a + (b - a) * profondeur);
  return { couleur: `rgb(${m(242, 255)}, ${m(201, 106)}, ${m(76, 61)})`, force: (0.16 + 0.22 * profondeur) * (panneau ? 0.6 : 1) };
}

// The panel's note line while the counted time cannot be saved, and once it can again.
export function ligneSauvegarde(sauvegarde, fr = francais) {
  if (!sauvegarde) return null;
  return traducteurDe(fr).tr(sauvegarde.enEchec === true
    ? 'Kavro cannot save your time (full disk or folder it may not write). It keeps it and tries again.'
    : 'Your time is saved again.');
}

const texte = (t, ton = 'clair') => ({ genre: 'texte', texte: t, ton });
const bouton = (t, action, go = false) => ({ genre: 'bouton', texte: t, action, go });

// The pill's content: the first rule that applies wins, then the goal light and the AI wait.
export function contenuPilule({ statut, modele, rebours, nuit, attente, fr = francais }) {
  const session = modele.session;
  const phase = session.phase;
  const note = session.note;
  const noteClan = session.noteClan;
  let c = { gauche: [], droite: [], garde: null, lumiere: false, attente: false, regle: '' };

  // A declared pause with no session counts as no phase here: the AI-activity
  // notice only ever comes then, and asks to start a session.
  const sansSession = phase === 'aucune' || (phase === 'pause' && !statut?.sessionEnCours);
  const clanVisible = noteClan && rebours === null
    && (sansSession || (statut?.sessionEnCours && noteClan.fraiche && !session.enReunion && session.etat !== 'meeting'));
  if (clanVisible) {
    c.regle = 'clan';
    if (noteClan.aller) {
      c.gauche = [texte([noteClan.gauche, noteClan.droite].filter(Boolean).join(' '), 'gris')];
      c.droite = [bouton(noteClan.bouton || trDe(G, 'Count me in'), 'clan_y_aller', true)];
    } else {
      c.gauche = [texte(noteClan.gauche ?? '', 'clair')];
      c.droite = [texte(noteClan.droite ?? '', 'gris')];
    }
  } else if (rebours !== null) {
    c.regle = 'rebours';
    c.gauche = [texte(trDe(G, 'Move'), 'clair')];
    c.droite = [{ genre: 'point', couleur: 'attente', pulse: true }, { genre: 'minuteur', texte: minsec(rebours) }];
  } else if (session.sauvegarde) {
    c.regle = 'sauvegarde';
    const enEchec = session.sauvegarde.enEchec === true;
    c.gauche = [texte(traducteurDe(fr).tr(enEchec ? 'Time not saved' : 'Time saved again'), enEchec ? 'rouge' : 'gris')];
    c.droite = phase === 'session' || phase === 'appel' ? [{ genre: 'minuteur', texte: hms(session.secondes) }] : [texte(hm(modele.compte, fr), 'gris')];
  } else if (note && note.genre === 'working' && phase !== 'off') {
    c.regle = 'note';
    c.gauche = [texte(trDe(G, 'Working for %@ min', note.minutes ?? 0), 'gris')];
    c.droite = [bouton(trDe(G, 'Start a session'), 'etat_working', true), bouton(trDe(G, 'Off'), 'etat_off')];
  } else {
    c.regle = phase;
    remplirParPhase(c, { statut, modele, session, fr });
  }

  if (nuit && rebours === null && ['session', 'aucune', 'pause'].includes(phase)) {
    if (phase === 'session' && c.gauche.some((i) => i.genre === 'anneau')) {
      const i = c.gauche.findIndex((x) => x.genre === 'texte' && x.ton === 'clair');
      const lumiere = texte(traducteurDe(fr).tr('You need %@', hm(nuit.besoin, fr)), 'or');
      if (i >= 0) c.gauche[i] = lumiere;
      else if (c.garde) { c.gauche.push(lumiere); c.garde = null; }
      c.lumiere = true;
    } else if (phase === 'aucune' && !clanVisible) {
      c.gauche = [texte(traducteurDe(fr).tr('You need %@', hm(nuit.besoin, fr)), 'or')];
      c.droite = [texte(traducteurDe(fr).tr('%@ left', hm(nuit.reste, fr)), 'gris')];
      c.lumiere = true;
    } else if (phase === 'pause') {
      c.lumiere = true;
    }
  }

  const t = texteAttente(attente);
  if (t && rebours === null && ['session', 'aucune', 'pause', 'off', 'appel'].includes(phase)) {
    const anneau = c.gauche.filter((i) => i.genre === 'anneau');
    c.gauche = [...anneau, { genre: 'point', couleur: 'attente', pulse: true }, texte(t, 'attente')];
    c.garde = null;
    c.attente = true;
  }
  return c;
}

function remplirParPhase(c, { modele, session, fr }) {
  const anneau = { genre: 'anneau', plein: Math.min(1, (session.minutesSansPause ?? 0) / 90) };
  switch (session.phase) {
    case 'session': {
      if (session.enReunion || session.etat === 'meeting') {
        c.gauche = [texte(trDe(G, 'In a meeting'), 'bleu')];
      } else {
        const enGame = enGamePilule(modele.enGame ?? 0, (session.tache ?? '').trim());
        const etiquette = couperTache(session.tache) ?? trDe(G, 'Working');
        if (enGame) {
          c.gauche = [anneau, { genre: 'point', couleur: 'vert' }, texte(enGame, 'vert'), texte('|', 'terne')];
          c.garde = texte(etiquette, 'clair');
        } else {
          c.gauche = [anneau, texte(etiquette, 'clair')];
        }
      }
      c.droite = [{ genre: 'minuteur', texte: hms(session.secondes) }];
      break;
    }
    case 'appel':
      c.gauche = [texte(trDe(G, 'On a call'), 'bleu')];
      c.droite = [{ genre: 'minuteur', texte: hms(session.secondes) }];
      break;
    case 'pause':
      if (session.note?.genre === 'pauseReminder') {
        c.gauche = [texte(trDe(G, 'Paused for %@ min', session.note.minutes ?? 0), 'gris')];
        c.droite = [bouton(trDe(G, 'Resume'), 'etat_working', true)];
      } else {
        c.gauche = [texte(trDe(G, 'Pause'), 'gris')];
        c.droite = [texte(session.depuis < 60 ? trDe(G, 'for %@ s', session.depuis) : trDe(G, 'for %@', dur(Math.max(60, session.depuis), fr)), 'gris')];
      }
      break;
    case 'off':
      c.gauche = [texte(trDe(G, 'Off · not working'), 'terne')];
      c.droite = [texte(finOff(session), 'terne')];
      break;
    case 'perdu':
      c.gauche = [texte(trDe(G, 'Lost time'), 'rouge')];
      c.droite = [texte(couperSite(session.site ?? '') + ' · ' + minsec(session.depuis), 'rouge')];
      break;
    default: {
      const ecart = modele.clan ? ecartDevant(modele.clan.membres) : null;
      c.gauche = ecart && !ecart.tete ? [texte(trDe(G, '%@ behind %@', dur(ecart.ecart, fr), isole(prenom(ecart.nom))), 'gris')] : [];
      c.droite = [texte(hm(modele.compte, fr), 'gris')];
    }
  }
}

// The flame is lit with a streak and at least two hours counted today.
export const flammeAllumee = (modele) => (modele.serie ?? 0) > 0 && (modele.compte ?? 0) >= 7200;

// Window size and clickable zones, from the laid-out boxes (page pixels).
export function tailleEtZones({ racine, pilule, gouttes = [], panneau = null, bande = null, lueur = false, animation = 0, ouvert = false }) {
  const boite = (b) => [Math.round(b.x), Math.round(b.y), Math.round(b.w), Math.round(b.h)];
  let zones = [];
  if (panneau) zones = [boite(panneau)];
  else {
    if (pilule) zones.push(boite(pilule));
    for (const g of gouttes) zones.push(boite(g));
    if (bande && pilule) {
      const l = Math.max(pilule.w, bande.w);
      const x = pilule.x + pilule.w / 2 - l / 2;
      zones[0] = boite({ x, y: pilule.y, w: l, h: pilule.h });
      zones.push(boite({ x, y: pilule.y + pilule.h, w: l, h: 16 }));
    }
  }
  if (!zones.length) zones = [boite(racine)];
  let largeur;
  let hauteur;
  if (bande) {
    largeur = Math.max(Math.ceil(racine.w), Math.ceil(bande.w)) + 96;
    hauteur = Math.ceil(racine.h) + 60;
  } else {
    largeur = Math.ceil(racine.w + animation) + (lueur ? 96 : 32);
    hauteur = Math.ceil(racine.h) + (lueur ? 94 : 24);
  }
  return { zones, ouvert, largeur, hauteur };
}

// The "Kavro updated" drop: a fresh automatic arrival of the running version.
export function misAJourVisible(etatMaj, maintenantMs) {
  const arrivee = etatMaj?.arrivee;
  if (!arrivee || arrivee.auto === false) return false;
  const a = typeof arrivee.a === 'number' ? (arrivee.a > 1e11 ? arrivee.a / 1000 : arrivee.a) : NaN;
  const ecart = maintenantMs / 1000 - a;
  return ecart >= -5 && ecart <= 120 && arrivee.version === etatMaj.versionActuelle;
}
