#!/usr/bin/env python3
"""The main window's screens cycled many times: the real program signed in against the
end-to-end fake server, with 28 days of this PC stored for the account, at 11 h local (no
verdict or evening moment over the screens). One cycle opens every screen (the title
bar's tabs, the season, the profile, the settings) and, on the progression screen, each of
its views, each time waiting until the new screen is in the page and two frames went by.
Prints the median time from a click to that paint (read in the page with performance.now
over WebDriver), and the memory (PSS, private) of
kavro and of its WebKit processes after one warm-up cycle, every ten cycles, after --cycles
cycles, and after a minute at rest. --seuls narrows the cycle to some screens or views (to
find which one holds on to memory).

    dbus-run-session -- python3 bench/processus/cycle_ecrans.py --kavro build/src/kavro [--cycles 50] [--seuls week,mois]
"""
import argparse
import json
import os
import statistics
import sys
import time
from datetime import date, timedelta

ici = os.path.dirname(os.path.abspath(__file__))
racine = os.path.dirname(os.path.dirname(ici))
sys.path.insert(0, os.path.join(racine, "tests", "e2e"))
from kavro_e2e import Bureau, BusPrive, DossierDonnees, WebDriver, attendre, demarrer_connecte, fuseau_a_l_heure  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402
from test_progression import journee  # noqa: E402
from lecture_proc import descendants, est_webkit, memoire_ko, nom  # noqa: E402

# A click on `declencheur` (or, for "ctrl+N", that shortcut), then the time until `selecteur` is
# in the page and two frames went by.
CLIC_PEINT = """
const [declencheur, selecteur, fini] = arguments;
const raccourci = declencheur.startsWith('ctrl+') ? declencheur.slice(5) : null;
const bouton = raccourci ? null : document.querySelector(declencheur);
if (!raccourci && !bouton) { fini(null); return; }
// One answer only: a late second call would be taken for a later script's result.
let repondu = false;
const repondre = (v) => { if (!repondu) { repondu = true; clearTimeout(delai); fini(v); } };
const delai = setTimeout(() => repondre(null), 15000);
const t0 = performance.now();
if (raccourci) window.dispatchEvent(new KeyboardEvent('keydown', { key: raccourci, ctrlKey: true, bubbles: true }));
else bouton.click();
const peint = () => requestAnimationFrame(() => requestAnimationFrame(() => repondre(performance.now() - t0)));
if (document.querySelector(selecteur)) peint();
else new MutationObserver((l, o) => { if (document.querySelector(selecteur)) { o.disconnect(); peint(); } })
  .observe(document.body, { childList: true, subtree: true });
"""
ONGLETS = "return [...document.querySelectorAll('[data-test^=onglet-]')].map((e) => e.dataset.test.slice(7));"
VUES = "return [...document.querySelectorAll('[data-test^=vue-]')].map((e) => e.dataset.test.slice(4)).filter((v) => !v.includes('-'));"


def ecrire_28_jours(donnees):
    comptes = os.path.join(donnees.chemin, "days", "accounts")
    dossier = attendre(lambda: [d for d in os.listdir(comptes) if d != "guest"] if os.path.isdir(comptes) else None,
                       quoi="the account's day folder")[0]
    for k in range(1, 29):
        cle = (date.today() - timedelta(days=k)).isoformat()
        with open(os.path.join(comptes, dossier, f"{cle}.json"), "w") as f:
            json.dump(journee(cle, k % 8), f)


def selecteur_manquant(pilote):
    return pilote.script("return [...document.querySelectorAll('[data-test^=ecran-]')].map((e) => e.dataset.test + ':' + e.children.length).join(' ');")


def releve(pid):
    web = [p for p in descendants(pid) if est_webkit(p)]
    return {"kavro": memoire_ko(pid), **{f"{nom(p)} {p}": memoire_ko(p) for p in web}}


def afficher(titre, mesure):
    print(f"{titre}:")
    for qui, m in mesure.items():
        print(f"  {qui:28} PSS {m['pss'] / 1024:7.1f} MiB, private {m['prive'] / 1024:7.1f} MiB")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kavro", required=True)
    p.add_argument("--cycles", type=int, default=50)
    p.add_argument("--repos", type=float, default=60.0)
    p.add_argument("--seuls", default="", help="only these screens and views (with today), e.g. week,mois")
    a = p.parse_args()
    os.environ["KAVRO_BINAIRE"] = os.path.abspath(a.kavro)
    os.environ["TZ"] = fuseau_a_l_heure(11)
    time.tzset()
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        pilote = WebDriver(donnees)
        try:
            pid = demarrer_connecte(pilote, donnees, preferences={"videoMajEdition": 99})
            ecrire_28_jours(donnees)
            pilote.script("window.__ancienne = true; location.reload(); return 1;")
            attendre(lambda: pilote.script("return !window.__ancienne && !!document.querySelector('[data-test=onglet-week]');"),
                     delai=25, quoi="the reloaded frame")
            # The account's features (the lobby tab among them) come with the first answers.
            attendre(lambda: pilote.script("return !!document.querySelector('[data-test=onglet-salle]');"),
                     delai=20, quoi="the lobby tab")
            pilote.script_async(CLIC_PEINT, "[data-test=onglet-week]", "[data-test=progression]")
            seuls = {n for n in a.seuls.split(",") if n}
            vues = pilote.script(VUES)
            if seuls:
                vues = [v for v in vues if v in seuls] or vues
            durees = {}

            def ecrans():
                """Every screen: the tabs, the season (Ctrl+ the number after the tabs), the profile and the settings."""
                onglets = pilote.script(ONGLETS)
                tous = [(f"[data-test=onglet-{o}]", o) for o in onglets] + [
                    (f"ctrl+{len(onglets) + 1}", "season"), ("[data-test=puce-profil]", "profil"), ("[data-test=engrenage]", "set")]
                return [e for e in tous if not seuls or e[1] in seuls or e[1] == "today"]

            print(f"screens {', '.join(e for _, e in ecrans())}; progression views {', '.join(vues)}")

            perdues = []

            def etape(declencheur, selecteur, quoi):
                """One click timed; None when WebDriver lost the answer (it happens once in a few thousand
                steps: "Could not parse script result"), after waiting for the screen all the same."""
                try:
                    ms = pilote.script_async(CLIC_PEINT, declencheur, selecteur)
                except AssertionError as e:
                    if "Could not parse script result" not in str(e):
                        raise
                    perdues.append(quoi)
                    attendre(lambda: pilote.script("return !!document.querySelector(arguments[0]);", selecteur), quoi=quoi)
                    return None
                assert ms is not None, f"{quoi}: {selecteur_manquant(pilote)}"
                durees.setdefault(quoi, []).append(ms)
                return ms

            def un_cycle():
                for declencheur, ecran in ecrans():
                    etape(declencheur, f"[data-test=ecran-{ecran}] > *", f"screen {ecran}")
                    if ecran == "week":
                        for vue in vues:
                            etape(f"[data-test=vue-{vue}]", f"[data-test=progression][data-vue={vue}]", f"view {vue}")

            un_cycle()
            avant = releve(pid)
            durees.clear()
            debut = time.monotonic()
            for n in range(1, a.cycles + 1):
                un_cycle()
                if n % 10 == 0:
                    web = [m for qui, m in releve(pid).items() if qui.startswith("WebKitWeb")]
                    print(f"  after {n} cycles: web process PSS {sum(m['pss'] for m in web) / 1024:.1f} MiB", flush=True)
            print(f"{a.cycles} cycles in {time.monotonic() - debut:.0f} s"
                  + (f"; {len(perdues)} step(s) whose answer WebDriver lost: {', '.join(perdues)}" if perdues else ""))
            apres = releve(pid)
            time.sleep(a.repos)
            repos = releve(pid)
            print("click to the screen painted (median, p90, max over the cycles):")
            for quoi, valeurs in durees.items():
                valeurs.sort()
                print(f"  {quoi:18} {statistics.median(valeurs):6.1f} ms  {valeurs[int(0.9 * (len(valeurs) - 1))]:6.1f} ms  {valeurs[-1]:6.1f} ms")
            afficher("after one warm-up cycle", avant)
            afficher(f"after {a.cycles} more cycles", apres)
            afficher(f"after {a.repos:.0f} s at rest", repos)
        finally:
            pilote.fermer()


if __name__ == "__main__":
    main()
