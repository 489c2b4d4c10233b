import { mount } from 'svelte';
import Connexion from '../shared/Connexion.svelte';

mount(Connexion, { target: document.getElementById('app'), props: { titre: 'menu', commande: 'etat_compteur', evenement: 'compteur' } });
