// The tray menu: its input (EntreeMenu) and the items built from it.
import { tr, trDe, francais } from '../shared/api.js';
import { dureeBas, dureeCourte, heuresMinutes, hms, isole, minsec, nomDuJour, rangTexte } from '../shared/formats.js';
import { appliquerStatut, choixAbsence, classer } from '../shared/journee.js';
import { dateDeCle } from '../shared/jours.js';
import { finOff } from '../barre/pilule.js';
import { ligneMusique } from '../shared/etiquettes-musique.js';

export function construireEntree({ modele, statut, statutServeur, modeChrono, etatMaj }, fr = francais) {
  const s = modele?.session ?? { phase: 'aucune' };
  const enCours = typeof s.sessionEnCours === 'boolean' ? s.sessionEnCours : s.phase !== 'aucune' && s.phase !== 'off';
  const rang = modele?.clan ? classer(modele.clan.membres).find((e) => e.m.moi)?.rang ?? 0 : 0;
  const courant = statutServeur?.current;
  const genre = courant?.kind === 'off' || courant?.kind === 'away' ? courant.kind : null;
  let jusqua = null;
  if (genre && typeof courant.until === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(courant.until)) {
    const d = dateDeCle(courant.until);
    jusqua = `${nomDuJour(d, fr)} ${d.getDate()}`;
  }
  return {
    enCours,
    enPause: s.phase === 'pause',
    enAppel: s.phase === 'appel',
    secondesSession: s.secondes ?? 0,
    secondesPause: s.depuis ?? 0,
    etat: s.etat ?? statut?.etat ?? 'working',
    offJusqua: s.phase === 'off' ? finOff(s) : null,
    offJusquaDemain: s.offJusquaDemain === true,
    compte: modele?.compte ?? 0,
    rang: rang > 0 ? rang : null,
    clan: modele?.clan?.nom ?? null,
    statut: genre,
    jusqua,
    statutPossible: statutServeur !== undefined && statutServeur !== null,
    chronoAilleurs: modeChrono === 'icone',
    // Offered only where Kavro updates itself (a system package or a build folder does not), and
    // not when its archive was refused already (the same one would be refused again).
    versionDispo: etatMaj?.disponible && (etatMaj.installation ?? 'utilisateur') === 'utilisateur'
      && !(etatMaj.archiveRefusee?.version && etatMaj.archiveRefusee.version === etatMaj.enLigne?.version)
      ? etatMaj.enLigne?.version ?? etatMaj.enLigne ?? null : null,
    phase: s.phase,
  };
}

// The reads of an opening brought up to date by a counter status: the menu may
// stay open while a session ends (a red screen does not take its focus).
export function avecStatut(lus, statut, maintenantMs = Date.now()) {
  if (!statut) return lus;
  return { ...lus, statut, modele: lus.modele ? appliquerStatut(lus.modele, statut, maintenantMs) : lus.modele };
}

// The clan's name as the menu says it, the name alone isolated ("clan" inside the isolate set a
// right-to-left name's direction, and the line cut it at the wrong end).
export function nomDeClan(nom, fr = francais) {
  if (!fr || /^clan /i.test(nom)) return isole(nom);
  return 'clan ' + isole(nom);
}

export function ligneInfo(e, fr = francais) {
  let texte = tr('%@ today', dureeBas(e.compte, fr));
  if (e.chronoAilleurs) {
    if (e.clan && e.rang) texte += ' · ' + trDe('V2MenuBarMenu', '%@ in %@', rangTexte(e.rang, fr), nomDeClan(e.clan, fr));
    return texte;
  }
  if (e.phase === 'off') return texte + ' · ' + 'Off ' + e.offJusqua;
  if (e.enPause) return texte + ' · ' + (e.secondesPause < 60 ? tr('pause %@', minsec(e.secondesPause)) : tr('pause for %@', dureeBas(e.secondesPause, fr)));
  if (e.enAppel) return texte + ' · ' + tr('in a meeting %@', hms(e.secondesSession));
  if (e.enCours) return texte + ' · ' + tr('session %@', hms(e.secondesSession));
  if (e.clan && e.rang) return texte + ' · ' + trDe('V2MenuBarMenu', '%@ in %@', rangTexte(e.rang, fr), nomDeClan(e.clan, fr));
  return texte;
}

// Items in the order shown. Kinds: info, item, note, ligne, separateur, sousmenu.
export function itemsDuMenu(e, { musique, maintenant = new Date(), fr = francais } = {}) {
  const items = [{ genre: 'info', texte: ligneInfo(e, fr) }];
  items.push({ genre: 'item', texte: tr('Open Kavro'), action: 'ouvrir_kavro' });
  if (e.clan) items.push({ genre: 'item', texte: tr('Invite to %@…', isole(e.clan)), action: 'inviter' });
  items.push({ genre: 'separateur' });
  // "Working" is the state of a running session: with none, nothing is at work.
  items.push({ genre: 'item', texte: tr('Working'), action: 'etat_working', coche: e.enCours && (e.etat === 'working' || e.etat === 'meeting') });
  items.push({ genre: 'item', texte: 'Pause', action: 'etat_pause', coche: e.etat === 'pause' });
  items.push({ genre: 'item', texte: tr('Off (1 h)'), action: 'etat_off', coche: e.etat === 'off' });
  if (!e.offJusquaDemain) items.push({ genre: 'item', texte: tr('Off until tomorrow'), action: 'off_demain' });
  const auTel = e.enAppel && e.enCours;
  items.push({ genre: 'item', texte: auTel ? tr('I\'m off the phone') : tr('I\'m on the phone'), action: auTel ? 'fin_appel' : 'appel' });
  items.push({ genre: 'note', texte: tr('Meetings on the computer are detected on their own.') });
  if (e.statutPossible) {
    items.push({ genre: 'separateur' });
    if (e.statut === 'off') {
      items.push({ genre: 'ligne', texte: tr('Day off today') });
      items.push({ genre: 'item', texte: tr('I’m back'), action: 'statut_retour' });
    } else if (e.statut === 'away') {
      items.push({ genre: 'ligne', texte: e.jusqua ? tr('Away until %@', e.jusqua) : tr('Away') });
      items.push({ genre: 'item', texte: tr('I’m back'), action: 'statut_retour' });
    } else {
      items.push({
        genre: 'sousmenu', texte: tr('Away until…'),
        choix: choixAbsence(maintenant).map((c) => ({ texte: tr(c.cle), action: 'statut_absent', valeur: c.jusqua })),
      });
    }
  }
  items.push({ genre: 'separateur' });
  items.push({ genre: 'item', texte: ligneMusique(musique), action: 'musique', coche: musique?.on === true });
  if (e.versionDispo) items.push({ genre: 'item', texte: tr('Update to %@', e.versionDispo), action: 'installer_maj' });
  items.push({ genre: 'item', texte: tr('Settings…'), action: 'ouvrir_reglages' });
  items.push({ genre: 'separateur' });
  items.push({ genre: 'item', texte: tr('Quit Kavro'), action: 'quitter' });
  return items;
}

// Some items run a local step first.
export function etapesDeLAction(action) {
  if (action === 'statut_absent') return ['off_demain', 'statut_absent'];
  if (action === 'statut_retour') return ['fin_off', 'statut_retour'];
  return [action];
}
