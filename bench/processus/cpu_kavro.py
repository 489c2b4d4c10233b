#!/usr/bin/env python3
"""CPU of the kavro process and of the WebKit processes it started, under Xvfb
and openbox, read from /proc:
Started as at sign-in (the main window hidden), unless --principale-montree:
- at rest with the bar shown and no session;
- with a running session (handed over as by an update) and the pointer moved
  every 3 s; the day file then shows that session;
- at rest signed in (the token in a keyring of the run's own bus) as a member
  of a clan on the fake server program, with 15 heavy stored days: the clan
  watcher's rounds, the send task and the pages' own reads.
Each figure is the median of --fois runs of --duree seconds. With --avant, a
second program (such as today's main) is measured in the same runs,
alternating with the first, so both see the same machine.

    dbus-run-session -- python3 bench/processus/cpu_kavro.py --kavro build/src/kavro [--avant old/kavro]

With --fils, each figure is also given thread by thread (by name, the main
thread apart; a WebKit process's as "process/thread"): where each share goes,
read to the nanosecond where the kernel keeps schedstat. A thread that ended
during the run counts in its process's figure only.

With --musique: one run of --duree seconds (600 by default) of focus music with the
main window hidden, a session running and the pointer moved: the tracks come from
the fake server, made by sox so that one changes every --duree / 20 seconds.
"""
import argparse
import contextlib
import glob
import hashlib
import json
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
sys.path.insert(0, ici)
from clans_e2e import ServeurClans  # noqa: E402
from kavro_e2e import INVOQUER, Bureau, BusPrive, DossierDonnees, WebDriver, attendre  # noqa: E402
from lecture_proc import descendants, memoire_ko, nom, temps_cpu, temps_cpu_fils  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402


def session_reprise():
    """A running session handed over as by an update, so the counter counts from the start."""
    maintenant = time.time()
    jour = time.strftime("%Y-%m-%d", time.localtime(maintenant))
    debut = maintenant - 600
    return {"jour": jour, "a": maintenant - 5, "debut": debut, "secondes": 595,
            "intervalles": [{"start": int(debut), "end": int(maintenant - 5)}],
            "pause": False, "debutPause": None, "pauseDeGroupe": False, "verrouille": False,
            "verrouilleA": None, "derniereActiviteVerrouillee": None, "travaille": True,
            "app": "Code", "site": None, "tache": "", "tampon": []}


def journee_lourde(cle, debut):
    """A heavy day: 200 sessions, 300 apps, 500 sites, 2,000 front spans."""
    sessions = [{"start": debut + i * 400, "end": debut + i * 400 + 300, "seconds": 225,
                 "endReason": "idle" if i % 2 else "manual",
                 "intervals": [{"start": debut + i * 400 + k * 60, "end": debut + i * 400 + k * 60 + 45} for k in range(5)]}
                for i in range(200)]
    front = [{"start": debut + i * 40, "end": debut + i * 40 + 40, "name": f"Application numéro {i % 300}",
              **({"lost": True} if i % 7 == 0 else {})} for i in range(2000)]
    return {"date": cle, "seconds": 28000,
            "apps": {f"Application numéro {i}": 10 + i for i in range(300)},
            "tasks": {f"Tâche {i}": 100 * i for i in range(20)}, "idleEvents": 4, "sessions": sessions,
            "sites": {f"site-{i}.example.com/chemin": 5 + i for i in range(500)}, "wasted": 1200,
            "wastedSites": {f"distraction-{i}.com": i for i in range(50)},
            "lifeSigns": {"clicks": 5000, "keys": 40000, "appSwitches": 900, "softwareInputs": 3},
            "calls": [{"start": debut, "end": debut + 600}],
            "redScreens": [{"start": debut + 100, "end": debut + 160, "removed": -30, "reason": "keyboard", "delay": 300}],
            "front": front, "agentSeconds": 3600, "agentSpans": [{"start": debut, "end": debut + 3600}]}


def preparer_connecte(donnees, pile):
    """Signed in as C1, member of a clan of 12 whose board the watcher reads, with the
    15 last days stored heavy in the account's folder."""
    serveur = pile.enter_context(ServeurClans())
    bus = pile.enter_context(BusPrive(trousseau=True))
    donnees.env["DBUS_SESSION_BUS_ADDRESS"] = bus.adresse
    serveur.compte("camille@example.com", "correct-horse", "C1", "jeton-c1")
    serveur.donner_clan("C1", {"id": "k1", "name": "Loups", "code": "LOUP"})
    maintenant = int(time.time())
    serveur._appel("/classement", {"id": "k1", "valeur": [
        {"code": f"m{i}", "name": f"Membre {i}", "seconds": 1000 * i, "isMe": i == 3,
         "liveState": "working" if i % 2 else "pause", "liveSince": maintenant - 600 * i} for i in range(12)]})
    subprocess.run(["secret-tool", "store", "--label=Kavro", "xdg:schema", "app.kavro.Session", "nom", "Kavro/session"],
                   input=b"jeton-c1", env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus.adresse), check=True)
    compte = hashlib.sha256(f"{serveur.base}\nC1".encode()).hexdigest()
    with open(os.path.join(donnees.chemin, "reglages.json"), "w") as f:
        # The update video already seen: it would show the main window (full screen, then as
        # it was left) in the middle of what is meant to be measured hidden.
        json.dump({"serverUrl": serveur.base, "code": "C1", "name": "Camille Durand", "dossierCompte": compte,
                   "ecrans": {"videoMajEdition": 3}}, f)
    jours = os.path.join(donnees.chemin, "days", "accounts", compte)
    os.makedirs(jours)
    for k in range(15):
        t = maintenant - k * 86400
        cle = time.strftime("%Y-%m-%d", time.localtime(t))
        with open(os.path.join(jours, cle + ".json"), "w") as f:
            json.dump(journee_lourde(cle, t - 30000), f)
    return serveur


def mesurer(pid, duree, pendant=None):
    """% of one core used by `pid` and, apart, by all it started, over `duree` seconds."""
    enfants = descendants(pid)
    debut = time.monotonic()
    propre = temps_cpu(pid)
    autres = {e: temps_cpu(e) for e in enfants}
    while time.monotonic() - debut < duree:
        if pendant:
            pendant()
        time.sleep(min(3, max(0.0, duree - (time.monotonic() - debut))))
    ecoule = time.monotonic() - debut
    propre = temps_cpu(pid) - propre
    autres = sum(temps_cpu(e) - t for e, t in autres.items())
    return propre / ecoule * 100, autres / ecoule * 100


def fils_de_l_arbre(pid):
    """CPU seconds by thread of kavro ("thread") and of each process it started
    ("process/thread")."""
    releve = temps_cpu_fils(pid)
    for enfant in descendants(pid):
        for n, t in temps_cpu_fils(enfant).items():
            cle = f"{nom(enfant)}/{n}"
            releve[cle] = releve.get(cle, 0.0) + t
    return releve


def une_mesure(binaire, bureau, cas, duree, arguments=(), fils=None):
    """(kavro %, WebKit %), and the sessions of the day file (or, signed in, what the clan
    watcher asked). `fils`, a dict, receives the % of one core of each thread of kavro and
    of the processes it started."""
    avec_session = cas == "session"
    with DossierDonnees() as donnees, contextlib.ExitStack() as pile:
        donnees.env.update(DISPLAY=bureau.affichage)
        serveur = preparer_connecte(donnees, pile) if cas == "clan" else None
        if avec_session:
            with open(os.path.join(donnees.chemin, "reglages.json"), "w") as f:
                json.dump({"serverUrl": "http://127.0.0.1:9", "ecrans": {"majSession": session_reprise()}}, f)
            # The desktop is shared by the runs: after the cases without input, its idle time
            # would end the handed-over session at start as an idle one.
            subprocess.run(["xdotool", "mousemove", "300", "400"], env=bureau.env)
        kavro = subprocess.Popen([binaire, *arguments], env=donnees.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")
            # Signed in, the start reads and sends the stored days once: measured after it.
            time.sleep(15 if serveur else 5)
            position = [0]

            def bouger():
                position[0] = (position[0] + 37) % 500
                subprocess.run(["xdotool", "mousemove", str(400 + position[0]), "500"], env=bureau.env)
            avant_fils, debut = (fils_de_l_arbre(pid), time.monotonic()) if fils is not None else ({}, 0.0)
            cpu = mesurer(pid, duree, bouger if avec_session else None)
            if fils is not None:
                ecoule = time.monotonic() - debut
                fils.update({n: (t - avant_fils.get(n, 0.0)) / ecoule * 100 for n, t in fils_de_l_arbre(pid).items()})
        finally:
            kavro.send_signal(signal.SIGTERM)
            kavro.wait(timeout=30)
        sessions = []
        for f in glob.glob(os.path.join(donnees.chemin, "days", "**", "*.json"), recursive=True):
            with open(f) as jour:
                sessions += json.load(jour).get("sessions", [])
        if serveur:
            abimes = glob.glob(os.path.join(donnees.chemin, "days", "**", "*.abime-*"), recursive=True)
            assert not abimes, f"stored days could not be read: {abimes}"
            lockins = len(serveur.recues("api/lockin"))
            assert lockins > 0, "the clan watcher asked nothing: not signed in?"
            return cpu, f" (clan watcher: {lockins} lock-in polls, {len(serveur.recues('clan-board'))} board reads)"
        return cpu, sessions


PISTES_MUSIQUE = [
    "s1-thymotic-moments", "s1-traveling-in-binaural", "s1-what-cant-be-undone", "s2-annas-log", "s2-catatonia",
    "s2-commence-orbit-Bvq", "s2-erasing-the-page", "s2-lost-empire", "s2-lucidity-flux", "s2-omfamnad", "s2-orthosie",
    "s2-particle-emission", "s2-solar-plexus-369", "s2-sunshine-rain", "s2-the-divine-BGaYkzX", "s3-a-gentle-pulse",
    "s3-aquarius", "s3-beneath-the-waves", "s3-clearer-views", "s3-holding-on-to-hope", "s3-opposite-to-destruction",
    "s3-pollinia", "s3-sailor-dream", "s3-satellites", "s3-the-lost-forest", "s3-tiny-surprises",
    "s3-travel-to-centaurus", "s3-video-call-from-los-angeles", "rain-01-resting-loopable", "rain-03-drainpipe",
    "rain-04-playbox-cove", "rain-05-light-rainfall", "wind-04-gusts-snow-howling", "wind-05-mountain-leaves"]

# Tracks the page started: every audio element it added.
COMPTER_PISTES = """
window.__pistes = 0;
new MutationObserver((changes) => {
  for (const c of changes) for (const n of c.addedNodes) if (n.matches && n.matches('audio[data-musique]')) window.__pistes++;
}).observe(document.body, { childList: true });
return true;
"""


def piste_sox(dossier, secondes):
    wav = os.path.join(dossier, "piste.wav")
    m4a = os.path.join(dossier, "piste.m4a")
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", wav, "synth", str(secondes), "pinknoise", "vol", "0.1"],
                   check=True)
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", wav, "-c:a", "aac", "-b:a", "128k", m4a], check=True)
    with open(m4a, "rb") as f:
        return f.read()


def memoire_web(pid):
    return {f"{nom(e)}[{e}]": memoire_ko(e) for e in descendants(pid) if nom(e).startswith("WebKit")}


def mesurer_musique(binaire, duree):
    """CPU of kavro and its WebKit processes, and the web process's memory, while music plays hidden."""
    # The next track starts 4 s before the end of the last one.
    longueur = duree / 20 + 4
    with tempfile.TemporaryDirectory() as temp, Bureau() as bureau, ServeurFactice() as serveur, \
            DossierDonnees(serveur.base) as donnees:
        octets = piste_sox(temp, longueur)
        for piste in PISTES_MUSIQUE:
            serveur.toujours("GET", f"focus/{piste}.m4a", brut=octets, entetes={"Content-Type": "audio/mp4"})
        with open(os.path.join(donnees.chemin, "reglages.json"), "w") as f:
            json.dump({"serverUrl": serveur.base, "ecrans": {"majSession": session_reprise()}}, f)
        donnees.env.update(DISPLAY=bureau.affichage)
        pilote = WebDriver(donnees)
        try:
            # Started as at sign-in: the main window stays hidden.
            pilote.ouvrir_session(("--automation", "--au-demarrage"), programme=binaire)
            attendre(lambda: pilote.script("return document.readyState === 'complete' && !!window.__KAVRO__;"),
                     quoi="the main page")
            pilote.script(COMPTER_PISTES)
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")
            attendre(lambda: [r for r in serveur.requetes("GET") if r.chemin.startswith("focus/")], delai=30,
                     quoi="a first track")
            time.sleep(5)
            assert pilote.script_async(INVOQUER, "window|is_visible", {})["valeur"] is False
            avant = memoire_web(pid)
            position = [0]

            def bouger():
                position[0] = (position[0] + 37) % 500
                subprocess.run(["xdotool", "mousemove", str(400 + position[0]), "500"], env=bureau.env)
            kavro, webkit = mesurer(pid, duree, bouger)
            apres = memoire_web(pid)
            pistes = pilote.script("return window.__pistes;")
        finally:
            pilote.fermer()
        telecharges = len({r.chemin for r in serveur.requetes("GET") if r.chemin.startswith("focus/")})
    print(f"music {duree:.0f} s, main window hidden, tracks of {longueur:.0f} s: {pistes} tracks started "
          f"({pistes - 1} changes), {telecharges} tracks downloaded")
    print(f"  CPU: kavro {kavro:.3f} %, WebKit processes {webkit:.3f} % of one core")
    for cle in avant:
        a, b = avant[cle], apres.get(cle, {})
        print(f"  {cle}: PSS {a['pss'] / 1024:.1f} → {b.get('pss', 0) / 1024:.1f} MiB, "
              f"private {a['prive'] / 1024:.1f} → {b.get('prive', 0) / 1024:.1f} MiB, "
              f"anonymous {a['anonyme'] / 1024:.1f} → {b.get('anonyme', 0) / 1024:.1f} MiB")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kavro", required=True)
    p.add_argument("--avant", help="another build measured in the same runs (today's main)")
    p.add_argument("--fois", type=int, default=5)
    p.add_argument("--duree", type=float, default=None)
    p.add_argument("--serveur-factice", help="the fake server program (default: beside the build's tests)")
    p.add_argument("--musique", action="store_true", help="focus music, main window hidden (600 s by default)")
    p.add_argument("--principale-montree", action="store_true",
                   help="start as the user does (main window shown) instead of as at sign-in (main window hidden)")
    p.add_argument("--fils", action="store_true",
                   help="also the median % of one core of each thread of kavro and of its WebKit processes, by name")
    p.add_argument("--cas", default="repos,session,clan",
                   help="the cases to measure, among repos, session and clan (an older build may lack the clans)")
    a = p.parse_args()
    if a.musique:
        return mesurer_musique(os.path.abspath(a.kavro), a.duree or 600.0)
    a.duree = a.duree or float(os.environ.get("KAVRO_DUREE_MESURE", "60"))
    os.environ.setdefault("KAVRO_SERVEUR_FACTICE", a.serveur_factice or os.path.join(
        os.path.dirname(os.path.abspath(a.kavro)), "..", "tests", "server", "kavro_serveur_factice"))
    binaires = {"this build": os.path.abspath(a.kavro)}
    if a.avant:
        binaires["before"] = os.path.abspath(a.avant)
    cas = {"at rest, bar shown, no session": "repos", "session running, pointer moved every 3 s": "session",
           "at rest signed in, clan watcher, 15 heavy stored days": "clan"}
    voulus = set(a.cas.split(","))
    cas = {c: genre for c, genre in cas.items() if genre in voulus}
    resultats = {(b, c): [] for b in binaires for c in cas}
    par_fil = {(b, c): [] for b in binaires for c in cas}
    # Kavro runs from sign-in to sign-out mostly so: started at sign-in, the main window hidden.
    arguments = () if a.principale_montree else ("--au-demarrage",)
    print("main window " + ("shown" if a.principale_montree else "hidden (started as at sign-in)"))
    with Bureau() as bureau:
        for i in range(a.fois):
            for c, genre in cas.items():
                for b, binaire in binaires.items():
                    fils = {} if a.fils else None
                    (kavro, webkit), sessions = une_mesure(binaire, bureau, genre, a.duree, arguments, fils)
                    resultats[(b, c)].append((kavro, webkit))
                    par_fil[(b, c)].append(fils or {})
                    fin = f" (sessions in the day file: {[(s.get('seconds'), s.get('endReason')) for s in sessions]})" \
                        if genre == "session" else (sessions if genre == "clan" else "")
                    print(f"run {i + 1}, {b}, {c}: kavro {kavro:.3f} %, WebKit processes {webkit:.3f} %{fin}",
                          flush=True)
    print(f"medians over {a.fois} runs of {a.duree:.0f} s (% of one core):")
    for c in cas:
        for b in binaires:
            valeurs = resultats[(b, c)]
            print(f"  {c}, {b}: kavro {statistics.median(v[0] for v in valeurs):.3f} %, "
                  f"WebKit processes {statistics.median(v[1] for v in valeurs):.3f} %")
            if a.fils:
                releves = par_fil[(b, c)]
                print("    kavro's threads: " + fils_medians([{n: v for n, v in r.items() if "/" not in n}
                                                             for r in releves]))
                print("    WebKit's threads: " + fils_medians([{n: v for n, v in r.items() if "/" in n}
                                                             for r in releves]))


def fils_medians(releves):
    """The median % of each thread over the runs (0 in a run where it did not show), the
    busiest first, those under 0.005 % left out."""
    noms = {n for r in releves for n in r}
    medianes = {n: statistics.median(r.get(n, 0.0) for r in releves) for n in noms}
    gardes = sorted((m, n) for n, m in medianes.items() if m >= 0.005)
    return ", ".join(f"{n} {m:.3f} %" for m, n in reversed(gardes)) or "none over 0.005 %"


if __name__ == "__main__":
    main()
