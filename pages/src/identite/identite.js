import { mount } from 'svelte';
import Connexion from '../shared/Connexion.svelte';

mount(Connexion, { target: document.getElementById('app'), props: { titre: 'identite', commande: 'etat_compteur', evenement: 'compteur' } });
