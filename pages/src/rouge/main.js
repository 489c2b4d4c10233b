import { mount } from 'svelte';
import Connexion from '../shared/Connexion.svelte';

mount(Connexion, { target: document.getElementById('app'), props: { titre: 'rouge', commande: 'etat_compteur', evenement: 'ecran-rouge' } });
