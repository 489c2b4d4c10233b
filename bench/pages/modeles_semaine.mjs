#!/usr/bin/env node
// The week hour by hour from 28 stored days: the time to build the seven day models of a
// week (one axis) and its summary (deep sessions, worst hour, places lost), as the view does
// on each redraw, from 28 day records shaped like the core's (jours_recents): three sessions a
// day with their intervals, lost spans, calls, red screens and the apps in front minute by minute.
//
//   node bench/pages/modeles_semaine.mjs [--tours 200]
import { performance } from 'node:perf_hooks';
import { modelesDeSemaine, resumeDeSemaine } from '../../pages/src/principale/ecrans/progression/heures.js';
import { modeleDuJour, minuitDe } from '../../pages/src/principale/jour/modele.js';
import { cleDuJour, jourAvant, lundiDeLaSemaine, dateDeCle } from '../../pages/src/shared/jours.js';

const tours = Number(process.argv[process.argv.indexOf('--tours') + 1]) || 200;
const APPS = ['Code', 'Firefox', 'Terminal', 'Figma', 'Slack', 'Notion'];

// A pseudo-random day, the same on every run.
function journee(cle, graine) {
  let x = graine * 2654435761 >>> 0;
  const hasard = () => ((x = (Math.imul(x, 1664525) + 1013904223) >>> 0) / 2 ** 32);
  const j0 = minuitDe(cle);
  const sessions = [];
  const lostSpans = [];
  const front = [];
  const redScreens = [];
  const calls = [];
  let t = j0 + 8 * 3600 + hasard() * 3600;
  for (let s = 0; s < 3; s++) {
    const debut = t;
    const intervals = [];
    for (let i = 0; i < 6; i++) {
      const fin = t + 600 + hasard() * 1800;
      intervals.push({ start: Math.round(t), end: Math.round(fin) });
      for (let f = t; f < fin; f += 60 + hasard() * 240) front.push({ start: Math.round(f), end: Math.round(Math.min(fin, f + 60)), name: APPS[Math.floor(hasard() * APPS.length)] });
      t = fin + 60 + hasard() * 300;
      if (hasard() < 0.4) {
        lostSpans.push({ start: Math.round(t), end: Math.round(t + 60 + hasard() * 600), place: hasard() < 0.5 ? 'youtube.com' : 'x.com' });
        t = lostSpans[lostSpans.length - 1].end + 30;
      }
      if (hasard() < 0.15) redScreens.push({ start: Math.round(t), end: Math.round(t + 200), removed: 200, reason: 'idle', delay: 180 });
    }
    if (hasard() < 0.3) calls.push({ start: Math.round(t), end: Math.round(t + 900) });
    sessions.push({ start: Math.round(debut), end: Math.round(t), seconds: intervals.reduce((a, i) => a + i.end - i.start, 0), endReason: 'manual', intervals });
    t += 1800 + hasard() * 3600;
  }
  const apps = {};
  for (const f of front) apps[f.name] = (apps[f.name] ?? 0) + (f.end - f.start);
  return { date: cle, sessions, lostSpans, calls, redScreens, front, apps, wasted: lostSpans.reduce((a, s) => a + s.end - s.start, 0), idleEvents: redScreens.length, agentSpans: [], agentSeconds: 0 };
}

const maintenant = new Date();
const fichiers = Object.fromEntries(Array.from({ length: 28 }, (_, k) => {
  const cle = jourAvant(k + 1, maintenant);
  return [cle, journee(cle, k + 1)];
}));
const lundiPasse = jourAvant(7, dateDeCle(lundiDeLaSemaine(maintenant)));
const t = maintenant.getTime() / 1000;

function mesurer(nom, travail) {
  for (let i = 0; i < 20; i++) travail();
  const durees = [];
  for (let i = 0; i < tours; i++) {
    const a = performance.now();
    travail();
    durees.push(performance.now() - a);
  }
  durees.sort((a, b) => a - b);
  const p = (q) => durees[Math.min(durees.length - 1, Math.floor(q * durees.length))].toFixed(2);
  console.log(`${nom}: median ${p(0.5)} ms, p90 ${p(0.9)} ms, max ${durees[durees.length - 1].toFixed(2)} ms (${tours} runs)`);
}

const fronts = Object.values(fichiers).reduce((a, r) => a + r.front.length, 0);
console.log(`28 stored days, ${fronts} front spans, ${Object.values(fichiers).reduce((a, r) => a + r.lostSpans.length, 0)} lost spans; today ${cleDuJour(maintenant)}`);
mesurer('last week: 7 day models on one axis + summary', () => {
  const { modeles } = modelesDeSemaine(lundiPasse, { fichiers, maintenant: t, objectif: 28800 });
  resumeDeSemaine(modeles, cleDuJour(maintenant));
});
mesurer('all 28 stored days: one model each', () => {
  for (const r of Object.values(fichiers)) modeleDuJour(r, { maintenant: t, objectif: 28800 });
});
