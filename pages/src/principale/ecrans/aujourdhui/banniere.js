// The banner at the top of the today screen (one at most) and the offline card's texts.
import { libelleReessai } from '../../logique/horsligne.js';
import { hhmm, jourEtMois } from '../../../shared/formats.js';
import { tr } from '../../../shared/traduction.js';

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

export const NOTES_PAR_DEFAUT = tr('Kavro closes, installs and starts again on its own. Your hours are kept.');

// "<HH>h<MM>" today, "hier à <HH>h<MM>", else "le <day> <month>".
export function depuisQuand(depuisMs, maintenant = new Date()) {
  const d = new Date(depuisMs);
  const jour = (x) => new Date(x.getFullYear(), x.getMonth(), x.getDate()).getTime();
  const n = new Date(maintenant);
  if (jour(d) === jour(n)) return hhmm(d);
  const hier = new Date(n);
  hier.setDate(hier.getDate() - 1);
  if (jour(d) === jour(hier)) return tr('yesterday at %@', hhmm(d));
  return tr('on %@', jourEtMois(d));
}

// { titre, ligne, essai, bouton } of the offline card.
export function carteHorsLigne({ horsRaison: raison, horsDepuisMs, horsLong, horsAttente, horsEssai, horsEnvoi }, maintenant = new Date()) {
  const w = horsAttente > 1 ? tr('The hours of %@ days are waiting on this PC', horsAttente) : tr('Your hours are waiting on this PC');
  let titre;
  let ligne;
  if (raison === 'account') {
    titre = tr('Your account must sign in again');
    ligne = tr('The server no longer knows this sign-in. %@, they’ll go out as soon as you sign in again.', w);
  } else if (raison === 'suspended') {
    titre = tr('Your account is suspended');
    ligne = tr('%@, nothing is erased. Write to Kavro to understand why.', w);
  } else {
    titre = horsDepuisMs > 0 ? tr('Offline since %@', depuisQuand(horsDepuisMs, maintenant)) : tr('Offline');
    if (horsLong) {
      const debut = raison === 'noNetwork' ? tr('This PC has had no network for more than a day.')
        : raison === 'server' ? tr('Kavro’s server has had a problem for more than a day.')
          : tr('The server hasn’t answered this PC for more than a day. A VPN or a firewall may block it.');
      ligne = `${debut} ${tr('%@, nothing is lost.', w)}`;
    } else {
      ligne = {
        noNetwork: tr('This PC has no network. %@, they’ll go out on their own when it’s back.', w),
        unreachable: tr('The network works but the server doesn’t answer this PC. Kavro tries again on its own, nothing is lost.'),
        server: tr('Kavro’s server has a passing problem. Kavro tries again on its own, nothing is lost.'),
        answer: tr('The server refused the upload. Kavro tries again on its own, your hours stay on this PC.'),
      }[raison] ?? tr('Your hours count on this PC. Your clan gets them as soon as the network is back, nothing is lost.');
    }
  }
  const essai = !horsEnvoi && typeof horsEssai === 'number' ? tr('Tried at %@', hhmm(new Date(horsEssai * 1000))) : null;
  return { titre, ligne, essai, bouton: horsEnvoi ? tr('Sending…') : libelleReessai(raison, horsLong) };
}
