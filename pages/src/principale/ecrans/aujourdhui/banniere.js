// The banner at the top of the today screen (one at most) and the offline card's texts.
import { libelleReessai } from '../../logique/horsligne.js';
import { hhmm } from '../../../shared/formats.js';

const MOIS = ['janvier', 'février', 'mars', 'avril', 'mai', 'juin', 'juillet', 'août', 'septembre', 'octobre', 'novembre', 'décembre'];

// In this order: the update being installed, an update that could not start (until seen), the arrival
// notes, offline, an update ready and not put off.
export function banniere(p) {
  if (p.maj?.installe) return 'installe';
  if (p.maj?.retour && !p.maj.retourVu) return 'retour';
  if (p.maj?.arrivee) return 'arrivee';
  if (p.horsLigne) return 'hors';
  if (p.maj?.prete && !p.maj.plusTard) return 'prete';
  return null;
}

export const NOTES_PAR_DEFAUT = 'Kavro se ferme, s\'installe et se relance tout seul. Tes heures sont gardées.';

// "<HH>h<MM>" today, "hier à <HH>h<MM>", else "le <day> <month>".
export function depuisQuand(depuisMs, maintenant = new Date()) {
  const d = new Date(depuisMs);
  const jour = (x) => new Date(x.getFullYear(), x.getMonth(), x.getDate()).getTime();
  const n = new Date(maintenant);
  if (jour(d) === jour(n)) return hhmm(d);
  const hier = new Date(n);
  hier.setDate(hier.getDate() - 1);
  if (jour(d) === jour(hier)) return `hier à ${hhmm(d)}`;
  return `le ${d.getDate()} ${MOIS[d.getMonth()]}`;
}

// { titre, ligne, essai, bouton } of the offline card.
export function carteHorsLigne({ horsRaison: raison, horsDepuisMs, horsLong, horsAttente, horsEssai, horsEnvoi }, maintenant = new Date()) {
  const w = horsAttente > 1 ? `Les heures de ${horsAttente} jours attendent sur ce PC` : 'Tes heures attendent sur ce PC';
  let titre;
  let ligne;
  if (raison === 'account') {
    titre = 'Ton compte doit se reconnecter';
    ligne = `Le serveur ne reconnaît plus cette connexion. ${w}, elles partiront dès que tu te reconnectes.`;
  } else if (raison === 'suspended') {
    titre = 'Ton compte est suspendu';
    ligne = `${w}, rien n'est effacé. Écris à Kavro pour comprendre pourquoi.`;
  } else {
    titre = horsDepuisMs > 0 ? `Hors ligne depuis ${depuisQuand(horsDepuisMs, maintenant)}` : 'Hors ligne';
    if (horsLong) {
      const debut = raison === 'noNetwork' ? 'Ce PC n\'a pas de réseau depuis plus d\'un jour.'
        : raison === 'server' ? 'Le serveur de Kavro a un souci depuis plus d\'un jour.'
          : 'Le serveur ne répond pas à ce PC depuis plus d\'un jour. Un VPN ou un pare-feu peut le bloquer.';
      ligne = `${debut} ${w}, rien n'est perdu.`;
    } else {
      ligne = {
        noNetwork: `Ce PC n'a pas de réseau. ${w}, elles partiront seules à son retour.`,
        unreachable: 'Le réseau marche mais le serveur ne répond pas à ce PC. Kavro réessaie seul, rien ne se perd.',
        server: 'Le serveur de Kavro a un souci passager. Kavro réessaie seul, rien ne se perd.',
        answer: 'Le serveur a refusé l\'envoi. Kavro réessaie seul, tes heures restent sur ce PC.',
      }[raison] ?? 'Tes heures comptent sur ce PC. Ton clan les reçoit dès le retour du réseau, rien ne se perd.';
    }
  }
  const essai = !horsEnvoi && typeof horsEssai === 'number' ? `Essayé à ${hhmm(new Date(horsEssai * 1000))}` : null;
  return { titre, ligne, essai, bouton: horsEnvoi ? 'Envoi…' : libelleReessai(raison, horsLong) };
}
