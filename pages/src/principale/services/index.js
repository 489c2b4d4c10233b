// The services of the main page, one object for every screen. Reads fill the
// store (magasin.svelte.js); writes take a `toast` to speak their failures.
import { page } from '../magasin.svelte.js';
import { poster, essayer } from './canal.js';
import { brancher } from './brancher.js';
import { installerMaj, majVue } from './config.js';
import { poserHorsLigne, reessayerReseau } from './compte.js';
import { cacherApp, cacherSite, enregistrerProfil, montrerGains } from './profil.js';
import {
  copierInvitation, creerMonClan, ecrireAuClan, enregistrerLook, membresDuTableau, postuler, rejoindreParCode, relancer,
  relireMonClan, lireVitrine,
} from './clan.js';
import { lireArgentJour, lireEnGameDuJour, lireMembre, lireSemaine, lireVerdict, relireSalle, relireTrophees } from './lectures.js';
import { encaisser, fermerVerdict, session, sprint } from './ecritures.js';
import { METIERS } from '../arrivee/metiers.js';
import { finirArrivee } from '../arrivee/finir.js';
import { ouvrirArrivee, resoudreArrivee } from '../arrivee/attente.js';
import { REFAIRE } from '../arrivee/etapes.js';
import { ecrirePreference, lirePreference } from '../../shared/api.js';
// The lobby's rankings and the clan squads, with their periodic reads.
import './salle.js';

// The account step ended: the flow resolves, then a photo chosen on the way is sent.
export async function compteCree(genre = 'compte', photo = page.photoArrivee) {
  resoudreArrivee(genre);
  if (photo) {
    await poster('api/me/photo', { data: photo, crop: {} });
    page.photoArrivee = '';
  }
  if (genre === 'compte') {
    const permises = await essayer('notifications_permises', {}, false);
    if (permises === true) {
      for (const nom of ['alerteFlamme', 'alerteDepasse']) {
        if ((await lirePreference(nom, null)) === null) await ecrirePreference(nom, true);
      }
    }
  }
}

// From the settings: the arrival again on ob1, ob2 and ob4, opened on the step asked for.
export function changerDeMetier(etape = 'ob1') {
  ouvrirArrivee([...REFAIRE], { etape: REFAIRE.includes(etape) ? etape : 'ob1' });
}

export const services = {
  METIERS,
  brancher,
  cacherApp,
  cacherSite,
  changerDeMetier,
  compteCree,
  copierInvitation,
  creerMonClan,
  ecrireAuClan,
  encaisser,
  enregistrerLook,
  enregistrerProfil,
  fermerVerdict,
  finirArrivee,
  installerMaj,
  lireArgentJour,
  lireEnGameDuJour,
  lireMembre,
  lireSemaine,
  lireVerdict,
  lireVitrine,
  majVue,
  membresDuTableau,
  montrerGains,
  poserHorsLigne,
  postuler,
  reessayerReseau,
  rejoindreParCode,
  relancer,
  relireMonClan,
  relireSalle,
  relireTrophees,
  session,
  sprint,
};
