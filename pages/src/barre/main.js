import { mount } from 'svelte';
import Connexion from '../shared/Connexion.svelte';

mount(Connexion, { target: document.getElementById('app'), props: { titre: 'barre', commande: 'micro_allume', evenement: 'micro' } });
