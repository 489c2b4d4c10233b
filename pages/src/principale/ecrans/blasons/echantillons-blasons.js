// The identities the crest design page draws, a hostile one among them.
const FIN_DE_SCRIPT = '</' + 'script>';

export const IDENTITES = [
  { nom: 'Forge', identite: { crest: { custom: true, shape: 'ecu', color1: '#7a1d14', color2: '#1a0d07', emblem: 'couronne', metal: 'or' }, tier: 'leg' } },
  { nom: 'Les Hauts', identite: { crest: { custom: true, shape: 'rond', color1: '#2c3a72', monogram: 'LH', metal: 'argent' }, tier: 'rare' } },
  { nom: 'Night Owls', classique: { banniere: 1, crete: 5 } },
  { nom: 'night-owls club', classique: { banniere: 4, crete: 0 } },
  {
    nom: 'Hostile',
    identite: {
      crest: { custom: true, shape: `"><script>alert(1)${FIN_DE_SCRIPT}`, color1: 'url(javascript:x)', emblem: '<img onerror=x>', monogram: '<b>', metal: 'bronze' },
      tier: 'myth',
    },
  },
];

export const TROPHEES = [{ id: 'intouchable', tier: 'legendaire' }, { id: 'sniper', tier: 'rare' }, { id: 'inconnu', tier: 'commun' }];
