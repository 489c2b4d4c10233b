// The emblems of the drawing kit, each in a 100 × 100 box: the 40 crest
// emblems in five families and the 32 trophy pictograms. An emblem is a list
// of layers {d: path, t: tone, s: stroke width (a stroked layer), tr:
// transform}, with optional eo (even-odd fill), tr, x (engraving) and h
// (highlight). Tones: 0 metal, 1 shaded, 2 light, 3 hollow.
//
// Some silhouettes start from Material Design Icons (@mdi/js, Pictogrammers
// Free License / Apache-2.0: see its LICENSE in node_modules/@mdi/js); they
// are drawn in their 24 × 24 box, placed by a transform.
import {
  mdiAlarm, mdiAnchor, mdiAxeBattle, mdiBank, mdiBird, mdiBullhorn, mdiBullseye, mdiCake, mdiCalendarMonth,
  mdiCampfire, mdiCashMultiple, mdiCastle, mdiCellphone, mdiClock, mdiCoffee, mdiDiamondStone, mdiFire, mdiFlag,
  mdiGhost, mdiGlassFlute, mdiKeyVariant, mdiLadder, mdiLaptop, mdiLighthouse, mdiLightningBolt, mdiLinkVariant,
  mdiLock, mdiMetronome, mdiMoonWaningCrescent, mdiOwl, mdiPurse, mdiRocket, mdiSack, mdiScaleBalance, mdiShark,
  mdiShield, mdiSkull, mdiSnake, mdiSnowflake, mdiSpeedometer, mdiSword, mdiTimerOutline, mdiTimerSand,
  mdiTreasureChest, mdiTrophy, mdiWatch, mdiWeatherSunsetUp, mdiWhiteBalanceSunny, mdiArrowUpBold,
} from '@mdi/js';

// An icon of the 24-unit box placed at (x, y) with scale k.
const mdi = (d, t = 0, x = 8, y = 8, k = 3.5) => ({ d, t, tr: `translate(${x} ${y}) scale(${k})` });
const rond = (cx, cy, r) => `M${cx - r} ${cy}a${r} ${r} 0 1 0 ${2 * r} 0a${r} ${r} 0 1 0 ${-2 * r} 0Z`;
const couche = (d, t = 0, s) => (s ? { d, t, s } : { d, t });

function etoile(cx, cy, n, r1, r2) {
  const pts = [];
  for (let i = 0; i < 2 * n; i++) {
    const r = i % 2 ? r2 : r1;
    const a = -Math.PI / 2 + (i * Math.PI) / n;
    pts.push([Math.round((cx + r * Math.cos(a)) * 10) / 10, Math.round((cy + r * Math.sin(a)) * 10) / 10]);
  }
  return pts;
}
const trace = (pts) => 'M' + pts.map(([x, y]) => `${x} ${y}`).join('L') + 'Z';

function etoileFacettes(cx, cy, r1, r2) {
  const p = etoile(cx, cy, 5, r1, r2);
  const couches = [couche(trace(p))];
  for (let i = 0; i < 10; i += 2) {
    couches.push(couche(trace([[cx, cy], p[i], p[(i + 1) % 10]]), 2));
    couches.push(couche(trace([[cx, cy], p[(i + 1) % 10], p[(i + 2) % 10]]), 1));
  }
  return couches;
}

function chevrons(hauts, epaisseur) {
  return hauts.map((y, i) => couche(`M10 ${y + 30}L50 ${y}L90 ${y + 30}V${y + 30 + epaisseur}L50 ${y + epaisseur}L10 ${y + 30 + epaisseur}Z`, i % 2 ? 2 : 0));
}

export const E = {
  // Bêtes
  lion: {
    l: [
      couche(trace(etoile(50, 52, 12, 47, 37)), 1),
      couche(rond(30, 30, 8)), couche(rond(70, 30, 8)),
      couche('M50 24C68 24 76 38 76 54C76 72 64 84 50 84C36 84 24 72 24 54C24 38 32 24 50 24Z'),
      couche('M40 62C40 56 60 56 60 62C60 72 40 72 40 62Z', 2),
      couche('M33 47L44 45L42 52ZM67 47L56 45L58 52Z', 3),
      couche('M44 57H56L50 64Z', 3),
    ],
    x: 'M50 64V71M42 74C46 78 54 78 58 74M30 36L36 42M70 36L64 42',
    h: 'M32 34C38 27 45 25 50 25',
  },
  loup: {
    l: [
      couche('M50 90L34 72L22 46L20 8L40 28H60L80 8L78 46L66 72Z'),
      couche('M22 46L8 58L28 62ZM78 46L92 58L72 62Z', 1),
      couche('M25 16L27 38L37 29ZM75 16L73 38L63 29Z', 3),
      couche('M42 62H58L54 82H46Z', 2),
      couche('M31 46L44 50L36 54ZM69 46L56 50L64 54Z', 3),
      couche('M44 79H56L50 87Z', 3),
    ],
    x: 'M50 31V58M40 34L46 44M60 34L54 44',
    h: 'M23 14L25 40',
  },
  requin: { l: [mdi(mdiShark, 0, 4, 6, 3.8)], h: 'M20 52C34 44 50 42 66 46' },
  aigle: {
    l: [
      couche('M44 40C30 30 16 26 4 28L12 36L6 42L16 46L10 52L22 54L18 60L40 58ZM56 40C70 30 84 26 96 28L88 36L94 42L84 46L90 52L78 54L82 60L60 58Z'),
      couche('M50 18C56 18 58 24 58 28L56 36C62 40 62 58 56 70L62 86H38L44 70C38 58 38 40 44 36L42 28C42 24 44 18 50 18Z'),
      couche('M57 23L68 28L57 31Z', 2),
      couche('M42 86L36 97L50 90L64 97L58 86Z', 1),
      couche(rond(51, 25, 1.8), 3),
    ],
    x: 'M14 36L40 46M16 46L40 52M22 54L40 56M86 36L60 46M84 46L60 52M78 54L60 56M46 44L50 48L54 44M46 54L50 58L54 54',
    h: 'M45 22C47 19 52 18 55 20',
  },
  taureau: {
    l: [
      couche('M30 32C18 30 8 22 6 8C14 18 24 20 34 22ZM70 32C82 30 92 22 94 8C86 18 76 20 66 22Z', 2),
      couche('M30 36L15 40L30 47ZM70 36L85 40L70 47Z', 1),
      couche('M30 30C30 22 70 22 70 30L68 56C66 70 60 82 50 86C40 82 34 70 32 56Z'),
      couche('M38 66C38 60 62 60 62 66C62 80 38 80 38 66Z', 2),
      couche(`M35 44L44 46L38 50ZM65 44L56 46L62 50Z${rond(44, 70, 2.5)}${rond(56, 70, 2.5)}`, 3),
      couche('M44 79C44 88 56 88 56 79', 0, 2.6),
    ],
    x: 'M50 30V56M42 34L50 40L58 34',
    h: 'M34 28C40 25 46 24 52 24',
  },
  cobra: { l: [mdi(mdiSnake, 0, 6, 6, 3.7)], h: 'M40 20C46 16 54 16 58 20' },
  corbeau: { l: [mdi(mdiBird, 0, 6, 8, 3.6)], h: 'M30 40C38 30 50 28 58 32' },
  scorpion: {
    l: [
      couche('M44 40L32 30L26 18M56 40L68 30L74 18', 0, 4.5),
      couche('M26 20C16 18 14 8 21 3C21 10 25 12 31 12ZM74 20C84 18 86 8 79 3C79 10 75 12 69 12Z'),
      couche('M42 48L30 50L24 58M42 54L30 58L26 66M42 60L32 66L30 74M58 48L70 50L76 58M58 54L70 58L74 66M58 60L68 66L70 74', 1, 2.8),
      couche('M50 66C50 90 70 98 76 80C78 74 74 70 72 74', 0, 7),
      couche('M68 76L79 66L77 80Z', 2),
      couche('M50 34C58 34 60 42 60 50C60 60 56 68 50 68C44 68 40 60 40 50C40 42 42 34 50 34Z'),
    ],
    x: 'M44 44H56M43 52H57M44 60H56',
    h: 'M46 37C48 35 52 35 54 37',
  },
  // Argent
  diamant: { l: [mdi(mdiDiamondStone, 0, 6, 4, 3.7)], x: 'M20 34H80M36 34L50 84M64 34L50 84', h: 'M26 26L36 16' },
  lingot: {
    l: [
      couche('M8 86L16 64H46L50 86ZM50 86L54 64H84L92 86Z'),
      couche('M28 62L36 40H64L72 62Z'),
      couche('M16 64L18 60H44L46 64ZM54 64L56 60H82L84 64ZM36 40L38 35H62L64 40Z', 2),
    ],
    x: 'M22 72H44M58 72H80M40 48H60',
    h: 'M18 70L22 62M40 46L44 38',
  },
  couronne: {
    l: [
      couche('M18 70L12 30L32 50L50 22L68 50L88 30L82 70Z'),
      couche(`${rond(12, 27, 5)}${rond(50, 18, 6)}${rond(88, 27, 5)}`, 2),
      couche('M16 70H84V86H16Z'),
      couche(`${rond(33, 78, 3.6)}${rond(50, 78, 4.2)}${rond(67, 78, 3.6)}`, 3),
      couche('M32 50L50 22L68 50L50 62Z', 1),
    ],
    x: 'M16 70H84',
    h: 'M21 66L16 38',
  },
  sac: { l: [mdi(mdiSack, 0, 8, 8, 3.5)], x: 'M42 58H58M50 50V72', h: 'M30 54C32 46 36 42 40 40' },
  piece: {
    l: [couche(rond(50, 50, 42)), couche(rond(50, 50, 32), 1)],
    x: 'M62 36C46 26 34 38 34 50C34 62 46 74 62 64M27 46H52M27 54H50',
    h: 'M16 40A35 35 0 0 1 40 14',
  },
  coffre: { l: [mdi(mdiTreasureChest, 0, 6, 6, 3.7)], h: 'M22 30H78' },
  bourse: { l: [mdi(mdiPurse, 0, 8, 8, 3.5)], h: 'M30 46H70' },
  cle: { l: [mdi(mdiKeyVariant, 0, 6, 6, 3.7)], h: 'M26 22C30 18 36 16 40 18' },
  // Arme et force
  epee: { l: [mdi(mdiSword, 0, 6, 6, 3.7)], h: 'M76 14L50 42' },
  hache: { l: [mdi(mdiAxeBattle, 0, 6, 6, 3.7)], h: 'M30 16C40 12 52 14 60 20' },
  poing: {
    l: [
      couche('M22 40a7 7 0 0 1 14 0v14h-14ZM36 35a7 7 0 0 1 14 0v19h-14ZM50 35a7 7 0 0 1 14 0v19h-14ZM64 40a7 7 0 0 1 14 0v16h-14Z'),
      couche('M22 52H78V70C78 82 70 90 58 90H42C30 90 22 82 22 70Z'),
      couche('M22 58C30 53 50 55 57 63C57 69 51 72 44 70C36 68 28 68 22 70Z', 2),
      couche('M34 88H66V98H34Z', 1),
    ],
    x: 'M36 44V54M50 40V54M64 44V54',
    h: 'M25 36C27 32 31 31 33 33',
  },
  bouclier: { l: [mdi(mdiShield, 0, 8, 6, 3.5)], x: 'M50 16V84M24 40H76', h: 'M20 24L48 14' },
  eclair: { l: [mdi(mdiLightningBolt, 0, 6, 4, 3.8)], h: 'M40 14L30 46' },
  flamme: { l: [mdi(mdiFire, 0, 8, 6, 3.6)], h: 'M36 40C34 30 40 22 46 16' },
  crane: { l: [mdi(mdiSkull, 0, 8, 8, 3.5)], h: 'M26 34C30 22 40 16 50 16' },
  casque: {
    l: [
      couche('M50 10C72 10 82 28 82 50V82C82 88 76 92 70 92H30C24 92 18 88 18 82V50C18 28 28 10 50 10Z'),
      couche('M46 6H54V46H46Z', 2),
      couche(`M24 46H76V53H24Z${rond(60, 66, 2.4)}${rond(68, 66, 2.4)}${rond(60, 74, 2.4)}${rond(68, 74, 2.4)}${rond(32, 66, 2.4)}${rond(40, 66, 2.4)}${rond(32, 74, 2.4)}${rond(40, 74, 2.4)}`, 3),
      couche('M18 56H28V92H30C24 92 18 88 18 82Z', 1),
    ],
    x: 'M50 53V91',
    h: 'M26 36C28 24 36 16 45 14',
  },
  // Temps
  sablier: { l: [mdi(mdiTimerSand, 0, 8, 6, 3.6)], h: 'M30 16H70' },
  montre: { l: [mdi(mdiWatch, 0, 8, 6, 3.6)], h: 'M34 36C38 30 44 28 50 28' },
  soleillevant: { l: [mdi(mdiWeatherSunsetUp, 0, 6, 6, 3.7)], h: 'M28 60C32 50 40 46 50 46' },
  lune: { l: [mdi(mdiMoonWaningCrescent, 0, 8, 8, 3.5)], h: 'M30 28C26 36 26 46 30 56' },
  cafe: { l: [mdi(mdiCoffee, 0, 8, 8, 3.5)], h: 'M20 40H62' },
  alarme: { l: [mdi(mdiAlarm, 0, 8, 6, 3.6)], h: 'M28 38C32 30 40 26 48 26' },
  horloge: { l: [mdi(mdiClock, 0, 8, 8, 3.5)], h: 'M22 40C26 28 36 20 48 18' },
  feu: { l: [mdi(mdiCampfire, 0, 6, 6, 3.7)], h: 'M44 20C40 28 42 36 46 42' },
  // Ambition
  fusee: { l: [mdi(mdiRocket, 0, 8, 6, 3.6)], h: 'M44 22C46 18 50 14 54 12' },
  montagne: {
    l: [
      couche('M3 88L36 30L50 50L64 22L97 88Z'),
      couche('M64 22L97 88H74L60 52ZM36 30L50 50L42 60L30 88H18Z', 1),
      couche('M36 30L44 44L40 42L36 48L31 40ZM64 22L75 42L69 39L64 46L58 39L57 36Z', 2),
    ],
    x: 'M20 72L30 66M70 72L80 70',
    h: 'M12 80L34 36',
  },
  echelle: { l: [mdi(mdiLadder, 0, 8, 8, 3.5)], h: 'M26 20V80' },
  trophee: { l: [mdi(mdiTrophy, 0, 8, 6, 3.5)], h: 'M34 22V40' },
  etoile: { l: etoileFacettes(50, 53, 46, 19), h: 'M50 9L42 34' },
  fleche: { l: [mdi(mdiArrowUpBold, 0, 6, 6, 3.7)], h: 'M44 22L28 40' },
  cible: { l: [mdi(mdiBullseye, 0, 8, 8, 3.5)], h: 'M20 40C24 28 34 20 46 18' },
  phare: { l: [mdi(mdiLighthouse, 0, 8, 6, 3.6)], h: 'M44 30L42 70' },

  // Trophy pictograms
  compteur: { l: [mdi(mdiSpeedometer, 0, 8, 8, 3.5)], h: 'M22 46C26 34 36 26 48 24' },
  soleil: { l: [mdi(mdiWhiteBalanceSunny, 0, 8, 8, 3.5)], h: 'M38 40C40 36 44 34 48 34' },
  semaine: {
    l: [
      couche([0, 1, 2, 3, 4, 5, 6].map((i) => `M${8 + i * 12} 88V${74 - i * 9}H${16 + i * 12}V88Z`).join('')),
      couche([0, 1, 2, 3, 4, 5, 6].map((i) => `M${8 + i * 12} ${74 - i * 9}H${16 + i * 12}V${78 - i * 9}H${8 + i * 12}Z`).join(''), 2),
      couche('M4 90H96V94H4Z', 1),
    ],
  },
  mois: { l: [mdi(mdiCalendarMonth, 0, 8, 8, 3.5)], h: 'M22 26H78' },
  flocon: { l: [mdi(mdiSnowflake, 0, 6, 6, 3.7)] },
  sabbat: {
    l: [
      couche([0, 1, 2, 3, 4, 5].map((i) => `M${5 + i * 13} 84V30a5 5 0 0 1 10 0V84Z`).join('')),
      couche([0, 1, 2, 3, 4, 5].map((i) => `M${5 + i * 13} 40H${15 + i * 13}V44H${5 + i * 13}Z`).join(''), 2),
      couche('M83 84V30a5 5 0 0 1 10 0V84Z', 3),
      couche('M2 86H98V92H2Z', 1),
    ],
  },
  temple: { l: [mdi(mdiBank, 0, 8, 8, 3.5)], h: 'M22 30L50 14' },
  phenix: {
    l: [
      couche('M46 44C30 40 16 26 14 6C22 18 26 20 30 20C26 12 28 6 32 2C34 18 40 28 48 36ZM54 44C70 40 84 26 86 6C78 18 74 20 70 20C74 12 72 6 68 2C66 18 60 28 52 36Z', 2),
      couche('M50 28C55 28 57 33 57 37L54 60L50 78L46 60L43 37C43 33 45 28 50 28Z'),
      couche(rond(50, 23, 6.5)),
      couche('M55 21L63 24L55 27Z', 2),
      couche('M46 72C40 82 40 90 34 97C46 93 50 87 50 81C50 87 54 93 66 97C60 90 60 82 54 72Z', 1),
      couche(rond(52, 22, 1.6), 3),
    ],
    x: 'M30 20L44 36M70 20L56 36',
  },
  ghost: { l: [mdi(mdiGhost, 0, 8, 8, 3.5)], h: 'M30 40C30 28 38 20 48 18' },
  moine: {
    l: [
      couche('M50 8C70 8 80 26 80 46L87 93H13L20 46C20 26 30 8 50 8Z'),
      couche('M50 24C60 24 66 34 66 46C66 58 58 64 50 64C42 64 34 58 34 46C34 34 40 24 50 24Z', 3),
      couche('M40 70C44 66 56 66 60 70L58 80H42Z', 2),
      couche('M13 93L20 60L30 62L26 93Z', 1),
    ],
    x: 'M32 62L27 90M68 62L73 90M50 82V92',
    h: 'M28 28C32 18 40 12 48 11',
  },
  reflexe: { l: [mdi(mdiTimerOutline, 0, 8, 8, 3.5), mdi(mdiLightningBolt, 2, 33, 40, 1.4)] },
  zerorouge: {
    l: [
      couche('M8 14H92V72H8Z'),
      couche('M14 20H86V66H14Z', 3),
      couche('M50 28C59 28 61 37 61 43C61 51 59 59 50 59C41 59 39 51 39 43C39 37 41 28 50 28Z', 2, 5),
      couche('M40 72H60L64 86H36Z', 1),
      couche('M26 86H74V92H26Z'),
    ],
    h: 'M12 18H88',
  },
  blocs: {
    l: [
      couche('M12 16a4 4 0 0 1 4 -4h28a4 4 0 0 1 4 4v28a4 4 0 0 1 -4 4h-28a4 4 0 0 1 -4 -4Z'),
      couche('M52 16a4 4 0 0 1 4 -4h28a4 4 0 0 1 4 4v28a4 4 0 0 1 -4 4h-28a4 4 0 0 1 -4 -4Z', 2),
      couche('M12 56a4 4 0 0 1 4 -4h28a4 4 0 0 1 4 4v28a4 4 0 0 1 -4 4h-28a4 4 0 0 1 -4 -4Z', 1),
      couche('M52 56a4 4 0 0 1 4 -4h28a4 4 0 0 1 4 4v28a4 4 0 0 1 -4 4h-28a4 4 0 0 1 -4 -4Z'),
    ],
  },
  balance: { l: [mdi(mdiScaleBalance, 0, 6, 6, 3.7)] },
  ancre: { l: [mdi(mdiAnchor, 0, 8, 8, 3.5)] },
  duo: { l: [mdi(mdiLaptop, 0, 2, 10, 3.3), mdi(mdiCellphone, 2, 60, 36, 2.3)] },
  metronome: { l: [mdi(mdiMetronome, 0, 8, 6, 3.6)] },
  galon1: { l: chevrons([32], 16) },
  galon2: { l: chevrons([18, 46], 15) },
  galon3: { l: chevrons([8, 32, 56], 13) },
  galonetoile: { l: [...chevrons([34, 52, 70], 11), couche(trace(etoile(50, 18, 5, 15, 6)), 2)] },
  drapeau: { l: [mdi(mdiFlag, 0, 10, 8, 3.5)], h: 'M30 24H70' },
  chateau: { l: [mdi(mdiCastle, 0, 8, 8, 3.5)] },
  cadenas: { l: [mdi(mdiLock, 0, 8, 6, 3.6)], h: 'M26 48H74' },
  chaine: { l: [mdi(mdiLinkVariant, 0, 6, 6, 3.7)] },
  etendard: {
    l: [
      couche('M20 20H80V84L50 70L20 84Z'),
      couche('M20 20H50V70L20 84Z', 1),
      couche(`M8 12H92V19H8Z${rond(8, 15.5, 5)}${rond(92, 15.5, 5)}`, 2),
      couche(trace(etoile(50, 44, 5, 13, 5.5)), 3),
    ],
  },
  megaphone: { l: [mdi(mdiBullhorn, 0, 6, 8, 3.6)] },
  remontada: {
    l: [
      couche('M10 82C28 84 34 58 46 56C58 54 60 70 70 50L76 36', 0, 10),
      couche('M62 36L86 16L88 46Z', 2),
    ],
    x: 'M10 92H90',
  },
  liasse: { l: [mdi(mdiCashMultiple, 0, 6, 6, 3.7)] },
  hibou: { l: [mdi(mdiOwl, 0, 8, 6, 3.6)] },
  champagne: { l: [mdi(mdiGlassFlute, 0, -12, 10, 3.4), mdi(mdiGlassFlute, 2, 30, 10, 3.4)] },
  gateau: { l: [mdi(mdiCake, 0, 8, 6, 3.6)] },
};

// The crest emblems, by family, in the order the forge shows them.
export const EMB_FAM = [
  { nom: 'Bêtes', cles: ['lion', 'loup', 'requin', 'aigle', 'taureau', 'cobra', 'corbeau', 'scorpion'] },
  { nom: 'Argent', cles: ['diamant', 'lingot', 'couronne', 'sac', 'piece', 'coffre', 'bourse', 'cle'] },
  { nom: 'Arme et force', cles: ['epee', 'hache', 'poing', 'bouclier', 'eclair', 'flamme', 'crane', 'casque'] },
  { nom: 'Temps', cles: ['sablier', 'montre', 'soleillevant', 'lune', 'cafe', 'alarme', 'horloge', 'feu'] },
  { nom: 'Ambition', cles: ['fusee', 'montagne', 'echelle', 'trophee', 'etoile', 'fleche', 'cible', 'phare'] },
];

export const PICTOS = [
  'compteur', 'soleil', 'semaine', 'mois', 'flocon', 'sabbat', 'temple', 'phenix', 'ghost', 'moine', 'reflexe',
  'zerorouge', 'blocs', 'balance', 'ancre', 'duo', 'metronome', 'galon1', 'galon2', 'galon3', 'galonetoile',
  'drapeau', 'chateau', 'cadenas', 'chaine', 'etendard', 'megaphone', 'remontada', 'liasse', 'hibou', 'champagne',
  'gateau',
];
