#!/usr/bin/env python3
"""The main window's screens cycled many times: the real program signed in against the
end-to-end fake server, with 28 days of this PC stored for the account, at 11 h local (no
verdict or evening moment over the screens). One cycle opens every screen (the title
bar's tabs, the season, the profile, the settings) and, on the progression screen, each of
its views, each time waiting until the new screen is in the page and two frames went by.
Prints the median time from a click to that paint (read in the page with performance.now
over WebDriver), and the memory (PSS, private) of kavro and of its WebKit processes after
one warm-up cycle, every ten cycles, after --cycles cycles, after --repos seconds at rest,
and --cachee seconds after the main window was hidden (its "Fermer" button); for the web
process, also its PSS by kind of mapping (see lecture_proc.memoire_par_genre). --seuls
narrows the cycle to some screens or views (to find which one holds on to memory).

WebKit draws the pages without GL, as the program does outside automation (it would use
GL under WebDriver, whose layers alone hold a few hundred MiB): --gl keeps WebKit's default.
With --avant, a second program (such as today's main) is measured in the same runs,
alternating with the first; --fois runs each --fois times and prints the medians.

    dbus-run-session -- python3 bench/processus/cycle_ecrans.py --kavro build/src/kavro [--avant old/kavro] \\
        [--fois 3] [--cycles 50] [--seuls week,mois]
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
from lecture_proc import descendants, est_webkit, memoire_ko, memoire_par_genre, nom  # noqa: E402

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
# The views shown in the progression screen itself: a way to another screen ("Trophées ›") is left out,
# that screen is in the cycle already.
VUES = """return [...document.querySelectorAll('[data-test^=vue-]')].filter((e) => !e.textContent.trim().endsWith('›'))
  .map((e) => e.dataset.test.slice(4)).filter((v) => !v.includes('-'));"""
PHASES = ("one pass", "after the cycles", "at rest", "hidden")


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
    """PSS in KiB of kavro, of the web processes ("web", and "genres" by kind of mapping) and of the
    network process; "web_prive": the web processes' private memory (what no other process shares,
    so it does not move with the machine's other WebKit programs as PSS does)."""
    web = [p for p in descendants(pid) if est_webkit(p)]
    genres = {}
    for p in web:
        if nom(p).startswith("WebKitWebProc"):
            for genre, ko in memoire_par_genre(p).items():
                genres[genre] = genres.get(genre, 0) + ko
    return {
        "kavro": memoire_ko(pid)["pss"],
        "web": sum(memoire_ko(p)["pss"] for p in web if nom(p).startswith("WebKitWebProc")),
        "web_prive": sum(memoire_ko(p)["prive"] for p in web if nom(p).startswith("WebKitWebProc")),
        "reseau": sum(memoire_ko(p)["pss"] for p in web if not nom(p).startswith("WebKitWebProc")),
        "genres": genres,
    }


def un_passage(binaire, a, etiquette):
    """One run of the program: its releves by phase and its click timings."""
    os.environ["KAVRO_BINAIRE"] = binaire
    durees = {}
    perdues = []
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        if not a.gl:
            donnees.env["WEBKIT_DISABLE_COMPOSITING_MODE"] = "1"
        pilote = WebDriver(donnees)
        try:
            pid = demarrer_connecte(pilote, donnees, programme=binaire, preferences={"videoMajEdition": 99})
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

            def ecrans():
                """Every screen: the tabs, the season (Ctrl+ the number after the tabs), the profile and the settings."""
                onglets = pilote.script(ONGLETS)
                tous = [(f"[data-test=onglet-{o}]", o) for o in onglets] + [
                    (f"ctrl+{len(onglets) + 1}", "season"), ("[data-test=puce-profil]", "profil"), ("[data-test=engrenage]", "set")]
                return [e for e in tous if not seuls or e[1] in seuls or e[1] == "today"]

            print(f"{etiquette}: screens {', '.join(e for _, e in ecrans())}; progression views {', '.join(vues)}", flush=True)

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
            releves = {"one pass": releve(pid)}
            durees.clear()
            debut = time.monotonic()
            for n in range(1, a.cycles + 1):
                un_cycle()
                if n % 10 == 0:
                    print(f"  {etiquette}, after {n} cycles: web process PSS {releve(pid)['web'] / 1024:.1f} MiB", flush=True)
            print(f"  {etiquette}: {a.cycles} cycles in {time.monotonic() - debut:.0f} s"
                  + (f"; {len(perdues)} step(s) whose answer WebDriver lost: {', '.join(perdues)}" if perdues else ""), flush=True)
            releves["after the cycles"] = releve(pid)
            time.sleep(a.repos)
            releves["at rest"] = releve(pid)
            assert pilote.script("const b = document.querySelector('[data-test=fermer]'); if (b) b.click(); return !!b;"), "no close button"
            time.sleep(a.cachee)
            releves["hidden"] = releve(pid)
            assert pilote.script("return document.visibilityState;") == "hidden", "the main window did not hide"
        finally:
            pilote.fermer()
    return releves, durees


def mio(ko):
    return f"{ko / 1024:6.1f} MiB"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kavro", required=True)
    p.add_argument("--avant", help="another build measured in the same runs (today's main)")
    p.add_argument("--fois", type=int, default=1)
    p.add_argument("--cycles", type=int, default=50)
    p.add_argument("--repos", type=float, default=60.0)
    p.add_argument("--cachee", type=float, default=60.0, help="seconds with the main window hidden, at the end")
    p.add_argument("--seuls", default="", help="only these screens and views (with today), e.g. week,mois")
    p.add_argument("--gl", action="store_true", help="leave WebKit's GL default under automation")
    a = p.parse_args()
    os.environ["TZ"] = fuseau_a_l_heure(11)
    time.tzset()
    binaires = {"this build": os.path.abspath(a.kavro)}
    if a.avant:
        binaires["before"] = os.path.abspath(a.avant)
    resultats = {b: [] for b in binaires}
    for i in range(a.fois):
        for b, binaire in binaires.items():
            releves, durees = un_passage(binaire, a, f"run {i + 1}, {b}")
            resultats[b].append((releves, durees))
            web = ", ".join(f"{ph} {mio(releves[ph]['web'])}" for ph in PHASES)
            print(f"run {i + 1}, {b}: web process PSS: {web}", flush=True)
    print(f"medians over {a.fois} run(s) of {a.cycles} cycles ({'GL as WebKit chooses' if a.gl else 'drawn without GL'}):")
    for b, liste in resultats.items():
        print(f"{b}:")
        durees = {}
        for _, d in liste:
            for quoi, valeurs in d.items():
                durees.setdefault(quoi, []).extend(valeurs)
        print("  click to the screen painted (median, p90, max over the cycles):")
        for quoi, valeurs in durees.items():
            valeurs.sort()
            print(f"    {quoi:18} {statistics.median(valeurs):6.1f} ms  {valeurs[int(0.9 * (len(valeurs) - 1))]:6.1f} ms  {valeurs[-1]:6.1f} ms")
        un = statistics.median(r["one pass"]["web"] for r, _ in liste)
        for ph in PHASES:
            mediane = lambda cle: statistics.median(r[ph][cle] for r, _ in liste)  # noqa: E731
            genres = sorted({g for r, _ in liste for g in r[ph]["genres"]})
            detail = ", ".join(f"{g} {statistics.median(r[ph]['genres'].get(g, 0) for r, _ in liste) / 1024:.1f}" for g in genres)
            croissance = f" ({100 * (mediane('web') - un) / un:+.1f} % from one pass)" if ph == "after the cycles" else ""
            print(f"  {ph:17}: web process PSS {mio(mediane('web'))}{croissance}, private {mio(mediane('web_prive'))}; kavro {mio(mediane('kavro'))}, "
                  f"network process {mio(mediane('reseau'))}; web process by kind, MiB: {detail}")
    print("load averages at the end: " + ", ".join(f"{c:.1f}" for c in os.getloadavg()))


if __name__ == "__main__":
    main()
