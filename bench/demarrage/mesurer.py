#!/usr/bin/env python3
"""Start-up and memory figures of the real program, under Xvfb and openbox, started as a
desktop starts it (no automation):
- from the process start to the main page's first answered command, and to its
  first contentful paint (as the page itself reports it);
- what the screen shows, read from the X server over the main window's area about every
  20 ms: when the window first covers the desktop, each uniform frame it shows before its
  content (a blank or a flat dark window), its first content, and when the picture becomes
  the one it keeps (at least 90 % of the read pixels as in the last read);
- after --repos seconds at rest: the kavro process's private memory (and the
  anonymous part of it), and the PSS of kavro and every process it started.
Each figure is the median of --fois runs. With --avant, a second program (such
as today's main) is measured in the same runs, alternating with the first.

--profil: "premier" (the default) is a first run, each time in a fresh data folder whose
server is a closed port: the entry flow; "revenant" is a returning user, signed in once
against the end-to-end fake server (its session in a keyring of its own) and started once
before the measured runs, which all use that data folder, so the page has its last state.
With --bus (premier only), each run has a session bus of its own: with no service at all
(vide), with GNOME Keyring running and keeping a session token (trousseau), or
with GNOME Keyring only startable by the bus, as on a desktop that installs it
but does not start it (trousseau-activable); by default (hote) the bus around.

    dbus-run-session -- python3 bench/demarrage/mesurer.py --kavro build/src/kavro [--avant old/kavro] [--fois 5] \
        [--profil premier|revenant] [--bus hote|vide|trousseau|trousseau-activable] [--plancher] \
        [--comme GHZ [--ghz-ici GHZ]] [--charge N] [--caches-froids]

With --plancher, each run also starts a bare WebKitGTK program set up as Kavro's views are
(bench_plancher_webkit demarrage: a static page of text in a window placed as the main one)
and reads the screen the same way: what a start costs before any of Kavro's own work.

With --comme, the runs happen on a slower machine emulated on this one (bench_machine_lente, beside
the build's benches): each core runs at GHZ instead of this machine's speed (--ghz-ici, by default
the cores' top speed the kernel reports, else its "cpu MHz"). With --charge N, N ordinary threads spin meanwhile (a load
average of N). The figures then read as those of such a machine, as far as clock speed explains them.
With --caches-froids (root only), the kernel's page cache is emptied before each run, as for the
first start after the machine starts: every library and page file is read from the disk again.
"""
import argparse
import contextlib
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ici = os.path.dirname(os.path.abspath(__file__))
racine = os.path.dirname(os.path.dirname(ici))
sys.path.insert(0, os.path.join(racine, "tests", "e2e"))
sys.path.insert(0, os.path.join(racine, "bench", "processus"))
from kavro_e2e import INVOQUER, Bureau, BusPrive, DossierDonnees, WebDriver, arreter, attendre, fuseau_a_l_heure  # noqa: E402
from lecture_ecran import Releve  # noqa: E402
from lecture_proc import descendants, memoire_ko, nom  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402

# The part of Bureau's 1600x900 screen that the main window (centred, at least 1100x700) always covers.
ZONE_PRINCIPALE = (300, 150, 1000, 600)


def lire_instant(chemin, limite):
    while time.monotonic() < limite:
        if os.path.exists(chemin) and os.path.getsize(chemin) > 0:
            with open(chemin) as f:
                return float(f.read())
        time.sleep(0.005)
    return None


@contextlib.contextmanager
def bus_de_mesure(genre):
    """The variables that put kavro on the run's bus."""
    if genre == "hote":
        yield {}
        return
    activables = ["org.freedesktop.secrets"] if genre == "trousseau-activable" else []
    with BusPrive(trousseau=genre == "trousseau", activables=activables) as bus:
        if genre == "trousseau":
            subprocess.run(["secret-tool", "store", "--label=Kavro", "nom", "Kavro/session", "xdg:schema",
                            "app.kavro.Session"], input="jeton-de-mesure", text=True, env=bus.env_trousseau,
                           check=True, timeout=10)
        yield {"DBUS_SESSION_BUS_ADDRESS": bus.adresse}


@contextlib.contextmanager
def premier_lancement(genre_bus):
    """A fresh data folder whose server is a closed port."""
    with tempfile.TemporaryDirectory(prefix="kavro-bench-") as dossier, bus_de_mesure(genre_bus) as bus:
        with open(os.path.join(dossier, "reglages.json"), "w") as f:
            f.write('{"serverUrl": "http://127.0.0.1:9"}')
        yield dossier, bus


class Revenant:
    """A returning user of one program: a data folder and a keyring signed in against `serveur`,
    then one start of the program as a desktop does, long enough for its page to keep its state."""

    def __init__(self, binaire, bureau, serveur):
        self.binaire, self.bureau, self.serveur = binaire, bureau, serveur

    def __enter__(self):
        self._pile = contextlib.ExitStack()
        self.bus = self._pile.enter_context(BusPrive(trousseau=True))
        self.donnees = self._pile.enter_context(DossierDonnees(self.serveur.base))
        self.donnees.env.update(DISPLAY=self.bureau.affichage, DBUS_SESSION_BUS_ADDRESS=self.bus.adresse,
                                KAVRO_BINAIRE=self.binaire)
        os.environ["KAVRO_BINAIRE"] = self.binaire
        pilote = WebDriver(self.donnees)
        try:
            pilote.ouvrir_session(programme=self.binaire)
            attendre(lambda: pilote.script("return !!window.__KAVRO__;"), delai=30, quoi="the page")
            r = pilote.script_async(INVOQUER, "connexion", {"email": "camille@example.com", "motDePasse": "correct-horse"})
            assert r["ok"] and r["valeur"]["ok"], r
            # The update video seen: it would cover the first screen.
            assert pilote.script_async(INVOQUER, "changer_preference", {"nom": "videoMajEdition", "valeur": 99})["ok"]
        finally:
            pilote.fermer()
            self._arreter_instance()
        # Long enough for the page to keep its last state at the end of its start-up reads, on a
        # busy machine too (8 s were not): else the measured starts draw a first day, then the account.
        une_mesure(self.binaire, self.bureau, 0, self.donnees.chemin, self._env(), ecran=False, attente=30)
        return self

    def _env(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.bus.adresse}

    def _arreter_instance(self):
        pid = self.donnees.pid_en_cours()
        if pid and os.path.exists(f"/proc/{pid}"):
            os.kill(pid, signal.SIGTERM)
            attendre(lambda: not os.path.exists(f"/proc/{pid}") or open(f"/proc/{pid}/stat").read().split()[2] == "Z",
                     delai=20, quoi="kavro to end")

    @contextlib.contextmanager
    def lancement(self):
        yield self.donnees.chemin, self._env()

    def __exit__(self, *exc):
        self._pile.close()


def une_mesure(binaire, bureau, repos, dossier, bus, ecran=True, attente=0.0):
    repere = os.path.join(dossier, "premiere-reponse")
    for chemin in (repere, repere + ".peinture"):
        if os.path.exists(chemin):
            os.remove(chemin)
    env = dict(os.environ, KAVRO_DATA_DIRECTORY=dossier, GDK_BACKEND="x11", KAVRO_MESURE_DEMARRAGE=repere,
               DISPLAY=bureau.affichage, **bus)
    with Releve(bureau.affichage, ZONE_PRINCIPALE) if ecran else contextlib.nullcontext() as releve:
        debut = time.time()
        processus = subprocess.Popen([binaire], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            limite = time.monotonic() + 60
            reponse = lire_instant(repere, limite)
            if reponse is None:
                raise RuntimeError("the main page never had a command answered")
            peinture = lire_instant(repere + ".peinture", min(limite, time.monotonic() + 10))
            if releve:
                # The picture a few seconds after the page's first paint is the one it keeps.
                releve.arreter(apres=4.0)
            time.sleep(attente)
            time.sleep(repos)
            propre = memoire_ko(processus.pid)
            autres = {p: memoire_ko(p) for p in descendants(processus.pid)}
            return {
                "reponse": reponse - debut,
                "peinture": None if peinture is None else peinture - debut,
                "ecran": releve.chronologie(debut) if releve else None,
                "prive": propre["prive"], "anonyme": propre["anonyme"], "pss_kavro": propre["pss"],
                "pss_total": propre["pss"] + sum(m["pss"] for m in autres.values()),
                "detail": ", ".join(f"{nom(p)} {m['pss'] / 1024:.0f}" for p, m in sorted(autres.items())),
            }
        finally:
            processus.send_signal(signal.SIGTERM)
            try:
                processus.wait(timeout=15)
            except subprocess.TimeoutExpired:
                processus.kill()


def mesure_plancher(programme, bureau):
    """The same screen reading over a bare WebKitGTK program (no Kavro code) showing a static page
    of text in a main window placed as Kavro's, with a bar-sized second view in its web process:
    the part of a start that is WebKit's own on this machine."""
    with Releve(bureau.affichage, ZONE_PRINCIPALE) as releve:
        debut = time.time()
        processus = subprocess.Popen([programme, "2", "demarrage"], env=dict(os.environ, DISPLAY=bureau.affichage),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            releve.arreter(apres=4.0)
            return releve.chronologie(debut)
        finally:
            arreter(processus)


def ghz_de_ce_processeur():
    """The cores' top speed where the kernel scales it (the current one may be an idle step), else its cpu MHz."""
    with contextlib.suppress(OSError, ValueError):
        with open("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq") as f:
            return int(f.read()) / 1e6
    with open("/proc/cpuinfo") as f:
        for ligne in f:
            if ligne.startswith("cpu MHz"):
                return float(ligne.split(":")[1]) / 1000
    raise RuntimeError("no \"cpu MHz\" in /proc/cpuinfo: give --ghz-ici")


@contextlib.contextmanager
def machine(programme, ghz_ici, ghz, charge):
    """The slower, busier machine of --comme and --charge, for the time of the runs."""
    if ghz is None and not charge:
        yield None
        return
    ici = ghz_ici or 1.0
    processus = subprocess.Popen([programme, f"{ici:.3f}", f"{ghz or ici:.3f}", str(charge)],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        ligne = processus.stdout.readline().strip()
        if not ligne.startswith("ready"):
            raise RuntimeError(f"bench_machine_lente did not start (status {processus.wait(timeout=10)})")
        yield ligne
    finally:
        processus.stdin.close()
        arreter(processus)


def vider_les_caches():
    os.sync()
    with open("/proc/sys/vm/drop_caches", "w") as f:
        f.write("3")


def ms(v):
    return "n/a" if v is None else f"{v * 1000:.0f} ms"


def mio(ko):
    return f"{ko / 1024:.1f} MiB"


def texte_ecran(e):
    if not e:
        return ""
    uniformes = ", ".join(f"{c} from {ms(t)}" for t, c in e["uniformes"]) or "none"
    return (f"screen: window over the desktop {ms(e['fenetre'])}, uniform frames: {uniformes}; first content "
            f"{ms(e['contenu'])}, final picture from {ms(e['complet'])} ({e['lectures']} reads, every {ms(e['intervalle'])})")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kavro", required=True)
    p.add_argument("--avant", help="another build measured in the same runs (today's main)")
    p.add_argument("--fois", type=int, default=5)
    p.add_argument("--repos", type=float, default=60.0)
    p.add_argument("--profil", choices=["premier", "revenant"], default="premier")
    p.add_argument("--en-direct", type=int, default=0, metavar="N",
                   help="also N runs of launch to the main frame painted with live data (en_direct.py)")
    p.add_argument("--bus", choices=["hote", "vide", "trousseau", "trousseau-activable"], default="hote")
    p.add_argument("--plancher", nargs="?", const="", metavar="PROGRAMME",
                   help="also, in the same runs, a bare WebKitGTK program's start (bench_plancher_webkit, "
                        "by default beside the build's benches): the floor under the figures on this machine")
    p.add_argument("--comme", type=float, metavar="GHZ", help="emulate cores of GHZ on this machine")
    p.add_argument("--ghz-ici", type=float, metavar="GHZ", help="this machine's speed (default: the kernel's top or current speed)")
    p.add_argument("--charge", type=int, default=0, metavar="N", help="N busy threads meanwhile (load N)")
    p.add_argument("--caches-froids", action="store_true", help="empty the page cache before each run (root)")
    a = p.parse_args()
    if a.caches_froids and not os.access("/proc/sys/vm/drop_caches", os.W_OK):
        p.error("--caches-froids: /proc/sys/vm/drop_caches is not writable here (run as root)")
    lente = os.path.join(os.path.dirname(os.path.abspath(a.kavro)), "..", "bench", "processus", "bench_machine_lente")
    if (a.comme or a.charge) and not os.access(lente, os.X_OK):
        p.error(f"--comme/--charge: no bench_machine_lente at {lente} (build that target)")
    ghz_ici = a.ghz_ici or (ghz_de_ce_processeur() if a.comme else None)
    if a.comme and a.comme > ghz_ici:
        p.error(f"--comme {a.comme} is faster than this machine ({ghz_ici:.2f} GHz)")
    if a.plancher == "":
        a.plancher = os.path.join(os.path.dirname(os.path.abspath(a.kavro)), "..", "bench", "processus",
                                  "bench_plancher_webkit")
    if a.plancher and not os.access(a.plancher, os.X_OK):
        p.error(f"--plancher: no bare WebKitGTK program at {a.plancher} (build the bench_plancher_webkit target)")
    # The same hour whatever the clock: no evening verdict or moment over the first screen.
    os.environ["TZ"] = fuseau_a_l_heure(11)
    time.tzset()
    binaires = {"this build": os.path.abspath(a.kavro)}
    if a.avant:
        binaires["before"] = os.path.abspath(a.avant)
    resultats = {b: [] for b in binaires}
    planchers = []
    with contextlib.ExitStack() as pile:
        bureau = pile.enter_context(Bureau())
        if a.profil == "revenant":
            serveur = pile.enter_context(ServeurFactice())
            lancements = {b: pile.enter_context(Revenant(binaire, bureau, serveur)).lancement for b, binaire in binaires.items()}
        else:
            lancements = {b: (lambda: premier_lancement(a.bus)) for b in binaires}
        emulee = pile.enter_context(machine(lente, ghz_ici, a.comme, a.charge))
        if emulee:
            print(f"machine: {emulee}", flush=True)
        for i in range(a.fois):
            for b, binaire in binaires.items():
                with lancements[b]() as (dossier, bus):
                    if a.caches_froids:
                        vider_les_caches()
                    r = une_mesure(binaire, bureau, a.repos, dossier, bus)
                resultats[b].append(r)
                print(f"run {i + 1}, {b}: first answered command {ms(r['reponse'])}, first paint {ms(r['peinture'])}; "
                      f"{texte_ecran(r['ecran'])}; kavro private {mio(r['prive'])} (anonymous {mio(r['anonyme'])}, "
                      f"PSS {mio(r['pss_kavro'])}); PSS of all processes {mio(r['pss_total'])} "
                      f"[others, PSS MiB: {r['detail']}]", flush=True)
            if a.plancher:
                if a.caches_froids:
                    vider_les_caches()
                e = mesure_plancher(os.path.abspath(a.plancher), bureau)
                planchers.append(e)
                print(f"run {i + 1}, bare WebKitGTK: {texte_ecran(e)}", flush=True)
    print(f"medians over {a.fois} runs ({a.profil}{', cold caches' if a.caches_froids else ''}), memory after {a.repos:.0f} s at rest:")
    for b, liste in resultats.items():
        def mediane(valeurs):
            valeurs = [v for v in valeurs if v is not None]
            return statistics.median(valeurs) if valeurs else None
        ecrans = [r["ecran"] for r in liste]
        premier_uniforme = mediane([e["uniformes"][0][0] if e["uniformes"] else None for e in ecrans])
        print(f"  {b}: first answered command {ms(mediane([r['reponse'] for r in liste]))}, "
              f"first paint {ms(mediane([r['peinture'] for r in liste]))}; on screen: window "
              f"{ms(mediane([e['fenetre'] for e in ecrans]))}, first uniform frame {ms(premier_uniforme)} "
              f"(in {sum(1 for e in ecrans if e['uniformes'])} of {len(ecrans)} runs), first content "
              f"{ms(mediane([e['contenu'] for e in ecrans]))}, final picture {ms(mediane([e['complet'] for e in ecrans]))}; "
              f"kavro private {mio(mediane([r['prive'] for r in liste]))} "
              f"(anonymous {mio(mediane([r['anonyme'] for r in liste]))}), "
              f"PSS of all processes {mio(mediane([r['pss_total'] for r in liste]))}")
    if planchers:
        contenus = [e["contenu"] for e in planchers if e["contenu"] is not None]
        print(f"  bare WebKitGTK (the floor): window {ms(statistics.median(e['fenetre'] for e in planchers))}, "
              f"first content {ms(statistics.median(contenus) if contenus else None)}")
    print("load averages at the end: " + ", ".join(f"{c:.1f}" for c in os.getloadavg()))

    if a.en_direct:
        from en_direct import mesurer as mesurer_en_direct
        valeurs = mesurer_en_direct(a.kavro, a.en_direct)
        print(f"  launch to the frame painted with live data: median {ms(statistics.median(valeurs))} over {a.en_direct} runs")


if __name__ == "__main__":
    main()
