"""What the data folder and the server can throw at the real program:
- a past day file and reglages.json that are a FIFO, then links to /dev/zero:
  Kavro starts, answers commands and sets them aside;
- a server that accepts and never answers while the same kavro:// link is
  launched twelve times and the pages' reads wait on it: one preview request
  is made, and a local command still answers within 100 ms;
- replies nested 100 000 deep, far too large (200 MB, said or streamed) or
  broken, to sign-in, the clan list and the clan watcher's rounds: each call
  ends with its error, the program stays up and its memory stays small."""
import datetime
import os
import stat
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (INVOQUER, Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, arreter_kavro, attendre,  # noqa: E402
                       lancer)
from serveur_factice import ServeurFactice  # noqa: E402

EMAIL, MOT_DE_PASSE = "camille@example.com", "correct-horse"

# A local task command timed in the page, from the call to its answer, in ms.
CHRONO_LOCAL = """
const fini = arguments[arguments.length - 1];
const t0 = performance.now();
const fin = () => fini(performance.now() - t0);
window.__KAVRO__.invoke("icone_app", { nom: "Kavro hostile test" }).then(fin, fin);
"""

# Reads that the page starts and does not wait for (the server hangs).
LECTURES_EN_ATTENTE = """
const n = arguments[0];
window.__lectures = 0;
for (let i = 0; i < n; i++)
  window.__KAVRO__.invoke("api", { methode: "GET", chemin: "api/room", corps: null, public: null })
    .finally(() => { window.__lectures += 1; });
return 1;
"""


def page_prete(pilote):
    attendre(lambda: pilote.script("return document.readyState === 'complete' && !!window.__KAVRO__;"),
             delai=60, quoi="the main page")


def memoire_max_mo(pid):
    """The process's peak resident memory so far (VmHWM), in MB."""
    with open(f"/proc/{pid}/status") as f:
        for ligne in f:
            if ligne.startswith("VmHWM:"):
                return int(ligne.split()[1]) / 1024
    return 0.0


def mis_de_cote(dossier, nom):
    return [n for n in os.listdir(dossier) if n.startswith(nom + ".abime-")]


def fichiers_qui_n_en_sont_pas(v, bureau, bus):
    hier = (datetime.date.today() - datetime.timedelta(days=1)).isoformat()
    for genre in ("fifo", "link to /dev/zero"):
        with DossierDonnees() as donnees:
            # With its settings set aside Kavro falls back to the default server: nothing may leave this machine.
            donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse,
                               https_proxy="http://127.0.0.1:9", http_proxy="http://127.0.0.1:9",
                               no_proxy="127.0.0.1,localhost")
            jours = os.path.join(donnees.chemin, "days", "accounts", "guest")
            os.makedirs(jours)
            for chemin in (os.path.join(donnees.chemin, "reglages.json"), os.path.join(jours, f"{hier}.json")):
                if os.path.exists(chemin):
                    os.remove(chemin)
                if genre == "fifo":
                    os.mkfifo(chemin)
                else:
                    os.symlink("/dev/zero", chemin)
            pilote = WebDriver(donnees)
            try:
                def demarre_et_repond():
                    pilote.ouvrir_session()
                    page_prete(pilote)
                    r = pilote.script_async(INVOQUER, "jours_recents", {"date": datetime.date.today().isoformat()})
                    assert r["ok"] and len(r["valeur"]) == 28, r
                    assert any(j.get("date") == hier for j in r["valeur"])
                v.verifier(f"{genre}: Kavro starts and answers commands", demarre_et_repond)

                def mis_a_part():
                    assert mis_de_cote(donnees.chemin, "reglages.json"), os.listdir(donnees.chemin)
                    assert mis_de_cote(jours, f"{hier}.json"), os.listdir(jours)
                    assert stat.S_ISREG(os.lstat(os.path.join(donnees.chemin, "reglages.json")).st_mode)
                v.verifier(f"{genre}: reglages.json and the past day are set aside", mis_a_part)
            finally:
                arreter_kavro(donnees, pilote)


def connecte(pilote, donnees, serveur):
    pilote.ouvrir_session()
    page_prete(pilote)
    r = pilote.script_async(INVOQUER, "connexion", {"email": EMAIL, "motDePasse": MOT_DE_PASSE})
    assert r["ok"] and r["valeur"]["ok"] is True, r
    return attendre(donnees.pid_en_cours, quoi="the running instance")


def serveur_qui_pend(v, bureau, bus):
    with ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
        pilote = WebDriver(donnees)
        try:
            connecte(pilote, donnees, serveur)
            for chemin in ("clan-preview", "api/room"):
                serveur.toujours("GET", chemin, delai=60)
            instant = time.time()

            def douze_liens_une_requete():
                secondes = [lancer(donnees, "kavro://c/PEND") for _ in range(12)]
                assert all(p.wait(timeout=30) == 0 for p in secondes)
                fin_des_lancements = time.time()
                pilote.script(LECTURES_EN_ATTENTE, 20)
                premiere = serveur.attendre_requete("GET", "clan-preview", apres=instant)
                # The preview gives up after 8 s: every launch must have come while it was on its way.
                assert fin_des_lancements < premiere.quand + 7, "the launches took too long to judge"
                time.sleep(1)  # room for any further request
                assert len(serveur.requetes("GET", "clan-preview", apres=instant)) == 1
            v.verifier("twelve launches of one link while its preview hangs make one request", douze_liens_une_requete)

            def commande_locale_rapide():
                durees = [pilote.script_async(CHRONO_LOCAL) for _ in range(5)]
                assert pilote.script("return window.__lectures;") == 0, "the reads still wait on the server"
                assert min(durees) < 100, durees
            v.verifier("meanwhile a local command answers within 100 ms", commande_locale_rapide)
        finally:
            arreter_kavro(donnees, pilote)


HOSTILES = (
    ("nested 100000 deep", {"brut": b"[" * 100000 + b"]" * 100000}),
    ("200 MB, length said", {"flux": 200 << 20}),
    ("200 MB, streamed", {"flux": 200 << 20, "annoncer": False}),
    ("broken JSON", {"brut": b'{"token":"t","code":'}),
)


def reponses_hostiles(v, bureau, bus):
    with ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse, LANGUAGE="en")
        pilote = WebDriver(donnees)
        try:
            pid = connecte(pilote, donnees, serveur)
            for nom, reponse in HOSTILES:
                def echoue_avec_son_erreur(reponse=reponse):
                    serveur.repondre("POST", "login", **reponse)
                    r = pilote.script_async(INVOQUER, "connexion", {"email": EMAIL, "motDePasse": MOT_DE_PASSE})
                    assert r["ok"] and r["valeur"]["ok"] is False and r["valeur"]["erreur"].startswith("The server"), r
                    # The page reads the clan list too: every read gets the hostile reply meanwhile.
                    serveur.toujours("GET", "clans", **reponse)
                    try:
                        r = pilote.script_async(INVOQUER, "relire_clans", {})
                    finally:
                        serveur.oublier("GET", "clans")
                    assert not r["ok"] and r["valeur"]["erreur"].startswith("The server"), r
                v.verifier(f"{nom}: sign-in and the clan list end with their error", echoue_avec_son_erreur)

            def veille_sans_effet():
                # The watcher reads the lock-in every fourth round (20 s): two rounds, two hostile replies.
                instant = time.time()
                for _, reponse in HOSTILES[:3:2]:
                    serveur.repondre("GET", "api/lockin", **reponse)
                attendre(lambda: len(serveur.requetes("GET", "api/lockin", apres=instant)) >= 2, delai=50,
                         quoi="two rounds of the clan watcher")
                r = pilote.script_async(INVOQUER, "etat_compte", {})
                assert r["ok"] and r["valeur"]["connecte"] is True, r
            v.verifier("the clan watcher's rounds live through hostile lock-ins", veille_sans_effet)

            def memoire_sobre():
                assert os.path.exists(f"/proc/{pid}"), "the program is gone"
                assert memoire_max_mo(pid) < 400, memoire_max_mo(pid)
            v.verifier("the program stays up, its memory never near the 200 MB replies", memoire_sobre)
        finally:
            arreter_kavro(donnees, pilote)


def main():
    v = Verifications()
    with Bureau() as bureau, BusPrive() as bus:
        fichiers_qui_n_en_sont_pas(v, bureau, bus)
        serveur_qui_pend(v, bureau, bus)
        reponses_hostiles(v, bureau, bus)
    v.terminer()


if __name__ == "__main__":
    main()
