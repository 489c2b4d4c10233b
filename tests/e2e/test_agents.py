"""The AI-wait watcher in the real program under a window manager: a stand-in
Claude Code session running inside xterm, and a Codex rollout, in temporary
agent folders. The page hears "attente-ia" when an agent starts waiting, the
event ends early when the agent's terminal comes to the front, and agent time
reaches the saved day during a session."""
import datetime
import glob
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (INVOQUER, Bureau, DossierDonnees, Verifications, WebDriver, attendre, capture,  # noqa: E402
                       fenetres_du_processus, geometries_kavro)

# Every "attente-ia" the main page hears, with the page's clock.
ECOUTER = """
window.__attente = [];
window.__KAVRO__.listen("attente-ia", (vue) => window.__attente.push({ t: Date.now() / 1000, vue }));
"""
# A scan runs every 2 s: a new status is surely seen after this.
APRES_UN_SCAN = 2.3


def activer(env, fenetre):
    """Brings `fenetre` to the front; returns when it was asked."""
    debut = time.time()
    subprocess.run(["xdotool", "windowactivate", "--sync", fenetre], env=env, capture_output=True, timeout=10)
    return debut


def fenetre_active(env):
    return subprocess.run(["xdotool", "getactivewindow"], env=env, capture_output=True, text=True).stdout.strip()


class Scene:
    """Kavro with its main window in front, agent folders in a temporary
    folder, and a stand-in agent inside xterm."""

    def __init__(self, bureau, donnees):
        self.bureau = bureau
        self.donnees = donnees
        self._agents = tempfile.TemporaryDirectory(prefix="kavro-agents-e2e-", ignore_cleanup_errors=True)
        self.claude = os.path.join(self._agents.name, "claude")
        self.codex = os.path.join(self._agents.name, "codex")
        self.ordres = os.path.join(self._agents.name, "ordres")
        self.journal = os.path.join(self._agents.name, "journal")
        donnees.env.update(DISPLAY=bureau.affichage, CLAUDE_CONFIG_DIR=self.claude, CODEX_HOME=self.codex)
        self.pilote = WebDriver(donnees)
        self.terminal = None

    def demarrer(self):
        self.pilote.ouvrir_session()
        attendre(lambda: self.pilote.script("return document.readyState === 'complete' && !!window.__KAVRO__;"),
                 quoi="the main page")
        self.pid = attendre(self.donnees.pid_en_cours, quoi="the running instance")
        self.pilote.script(ECOUTER)
        self.ordonner("busy")
        self.terminal = subprocess.Popen(
            ["xterm", "-geometry", "80x20+100+300", "-e", sys.executable,
             os.path.join(os.path.dirname(__file__), "agent_factice.py"), self.claude, self.ordres, self.journal],
            env=self.bureau.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.xterm = attendre(lambda: [f[0] for f in fenetres_du_processus(self.bureau.env, self.terminal.pid)],
                              delai=20, quoi="the xterm window")[0]
        attendre(lambda: os.path.exists(self.journal), quoi="the agent's session file")
        # The main window: the widest of Kavro's.
        self.principale = max(fenetres_du_processus(self.bureau.env, self.pid), key=lambda f: f[3])[0]
        self.devant_kavro()

    def devant_kavro(self):
        activer(self.bureau.env, self.principale)
        attendre(lambda: fenetre_active(self.bureau.env) == self.principale, quoi="Kavro's window in front")

    def ordonner(self, statut):
        with open(self.ordres, "w") as f:
            f.write(statut)

    def ecrit_a(self, statut, apres=0.0):
        """When the agent wrote `statut` (after the instant `apres`)."""
        def trouve():
            try:
                with open(self.journal) as f:
                    for ligne in f:
                        s, t = ligne.split()
                        if s == statut and float(t) >= apres:
                            return float(t)
            except OSError:
                pass
            return None
        return attendre(trouve, quoi=f"the agent writing {statut}")

    def evenements(self):
        return self.pilote.script("return window.__attente;")

    def attendre_evenement(self, depuis, condition, delai=10, quoi="an event"):
        def trouve():
            for e in self.evenements()[depuis:]:
                if condition(e["vue"]):
                    return e
            return None
        return attendre(trouve, delai=delai, pas=0.05, quoi=quoi)

    def cycle_claude(self, decalage=0.0):
        """busy, then idle `decalage` seconds after a scan surely saw busy:
        (seconds from the write to the event, the event)."""
        self.ordonner("busy")
        time.sleep(APRES_UN_SCAN + decalage)
        n = len(self.evenements())
        debut = time.time()
        self.ordonner("idle")
        ecrit = self.ecrit_a("idle", debut - 0.01)
        e = self.attendre_evenement(n, lambda v: v is not None, quoi="the waiting agent's event")
        return e["t"] - ecrit, e

    def fin_par_le_terminal(self):
        """Brings the agent's terminal to the front: (seconds from the activation
        to the null event, seconds from the alert to it)."""
        n = len(self.evenements())
        debut_alerte = self.evenements()[-1]["t"]
        active = activer(self.bureau.env, self.xterm)
        e = self.attendre_evenement(n, lambda v: v is None, quoi="the null event")
        return e["t"] - active, e["t"] - debut_alerte

    def rollout(self, lignes):
        jour = datetime.date.today()
        chemin = os.path.join(self.codex, "sessions", f"{jour:%Y}", f"{jour:%m}", f"{jour:%d}", "rollout-e2e.jsonl")
        os.makedirs(os.path.dirname(chemin), exist_ok=True)
        with open(chemin, "a") as f:
            for type_ in lignes:
                f.write(json.dumps({"timestamp": datetime.datetime.now(datetime.timezone.utc).isoformat(),
                                    "type": "event_msg", "payload": {"type": type_}}) + "\n")

    def photo_de_la_barre(self, nom):
        """A screenshot of the bar, kept next to the test's build output."""
        barre = [g for g in geometries_kavro(self.bureau.env, self.pid) if g[1] <= 0 and g[3] < 200]
        if not barre:
            return None
        x, y, l, h = barre[0]
        sortie = os.path.join(os.getcwd(), nom)
        # The waiting pill glows for ever: a second is enough for its change of content, and
        # the alert's 6 s go on meanwhile.
        capture(self.bureau.env, x, max(y, 0), l, h, sortie, delai=1.0)
        return sortie

    def fermer(self):
        self.ordonner("fin")
        if self.terminal:
            try:
                self.terminal.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.terminal.kill()
        self.pilote.fermer()
        self._agents.cleanup()


def jour_enregistre(donnees):
    jour = datetime.date.today().isoformat()
    for chemin in glob.glob(os.path.join(donnees.chemin, "days", "**", jour + ".json"), recursive=True):
        with open(chemin) as f:
            return json.load(f)
    return None


def main():
    v = Verifications()
    with Bureau() as bureau, DossierDonnees() as donnees:
        scene = Scene(bureau, donnees)
        try:
            scene.demarrer()

            def claude_attend():
                _, e = scene.cycle_claude()
                assert e["vue"] == {"outils": ["claude"], "nombre": 1, "nouveau": True}, e
                print(f"screenshot: {scene.photo_de_la_barre('barre-attente-ia.png')}")
            v.verifier("the agent going idle with Kavro in front calls the bar", claude_attend)

            def le_terminal_devant_finit_l_alerte():
                _, depuis_alerte = scene.fin_par_le_terminal()
                assert depuis_alerte < 5.5, f"the alert ran {depuis_alerte:.2f} s"
            v.verifier("the agent's terminal in front ends it before its 6 s", le_terminal_devant_finit_l_alerte)

            def codex_attend():
                scene.devant_kavro()
                scene.ordonner("busy")  # the Claude session works again: it leaves the waiting list
                scene.rollout(["task_started"])
                time.sleep(APRES_UN_SCAN)
                n = len(scene.evenements())
                scene.rollout(["token_count", "task_complete"])
                e = scene.attendre_evenement(n, lambda vue: vue is not None, quoi="Codex's event")
                assert e["vue"]["outils"] == ["codex"], e
            v.verifier("a Codex rollout that completes calls the bar too", codex_attend)

            def temps_des_agents():
                r = scene.pilote.script_async(INVOQUER, "demarrer_session", {})
                assert r["ok"] and r["valeur"]["sessionEnCours"] is True, r
                scene.ordonner("busy")

                def compte():
                    jour = jour_enregistre(donnees)
                    return jour if jour and jour.get("agentSeconds", 0) >= 2 and jour.get("agentSpans") else None
                jour = attendre(compte, delai=40, quoi="agent time in the saved day")
                premier, dernier = jour["agentSpans"][0], jour["agentSpans"][-1]
                assert dernier["end"] > dernier["start"], jour
                assert jour["agentSeconds"] <= dernier["end"] - premier["start"] + 1, jour
            v.verifier("agent time during a session reaches the saved day", temps_des_agents)
        finally:
            scene.fermer()
    v.terminer()


if __name__ == "__main__":
    main()
