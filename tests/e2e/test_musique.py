"""Focus music in the real program: the main page's engine plays a track made by
sox, fetched from the fake server into the cache; the bar hears the "musique"
state; with the main window hidden, the near-end cross-fade still happens and
its fades are not stalled; a special track of a style shows its band in the bar
(screenshot kept next to the test's build output)."""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import INVOQUER, Bureau, DossierDonnees, Verifications, WebDriver, attendre, capture, geometries_kavro  # noqa: E402,E501
from serveur_factice import ServeurFactice  # noqa: E402

DUREE_PISTE = 9  # seconds: the next track starts 4 s before the end

# Every track id of the calm and nature moods (the first tracks the engine asks for).
PISTES = ["s1-thymotic-moments", "s1-traveling-in-binaural", "s1-what-cant-be-undone", "s2-catatonia", "s2-orthosie",
          "s2-the-divine-BGaYkzX", "rain-01-resting-loopable", "rain-03-drainpipe", "rain-04-playbox-cove",
          "rain-05-light-rainfall", "wind-04-gusts-snow-howling", "wind-05-mountain-leaves"]

# The page's view of the music: its audio elements and the states it heard.
ECOUTER = """
window.__etatsMusique = [];
window.__KAVRO__.listen('musique', (e) => window.__etatsMusique.push(e));
return true;
"""
AUDIOS = """
return [...document.querySelectorAll('audio[data-musique]')].map((a) => ({
  src: a.src, temps: a.currentTime, volume: a.volume, enPause: a.paused, duree: a.duration, erreur: a.error && a.error.code }));
"""


def piste_m4a(dossier):
    wav, m4a = os.path.join(dossier, "piste.wav"), os.path.join(dossier, "piste.m4a")
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", wav, "synth", str(DUREE_PISTE), "sine", "220:440", "vol", "0.2"],
                   check=True)
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", wav, "-c:a", "aac", "-b:a", "96k", m4a], check=True)
    with open(m4a, "rb") as f:
        return f.read()


def main():
    v = Verifications()
    with tempfile.TemporaryDirectory() as temp, Bureau() as bureau, ServeurFactice() as serveur, \
            DossierDonnees(serveur.base) as donnees:
        octets = piste_m4a(temp)
        assert octets[4:8] == b"ftyp", octets[:12]
        for piste in PISTES:
            serveur.toujours("GET", f"focus/{piste}.m4a", brut=octets, entetes={"Content-Type": "audio/mp4"})
        serveur.toujours("GET", "focus/Rap/kavro-anthem.m4a", brut=octets, entetes={"Content-Type": "audio/mp4"})
        serveur.toujours("GET", "focus/styles.json", corps={"styles": {"Rap": ["kavro-anthem.m4a", "pas valide.mp3"]}})
        donnees.env.update(DISPLAY=bureau.affichage, LANGUAGE="en")
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session()
            attendre(lambda: pilote.script("return document.readyState === 'complete' && !!window.__KAVRO__;"),
                     quoi="the main page")
            pilote.script(ECOUTER)
            principale = pilote.requete("GET", f"/session/{pilote.session}/window")

            pilote.aller_a("barre")
            pilote.script(ECOUTER)
            pilote.requete("POST", f"/session/{pilote.session}/window", {"handle": principale})

            def etat_a_la_demande():
                # The engine answers "etat" with its state: on, waiting for a session, the styles ready.
                def etat():
                    pilote.script_async(INVOQUER, "musique_commande", {"commande": "etat"})
                    etats = pilote.script("return window.__etatsMusique;")
                    return etats[-1] if etats and etats[-1].get("prets") == ["flow", "rap"] else None
                e = attendre(etat, quoi="a music state with the server's styles")
                assert e["on"] is True and e["attente"] == "Starts with your next session", e
                assert serveur.requetes("GET", "focus/styles.json"), "styles asked"
            v.verifier("the engine reports its state, waiting for a session, with the styles of the server",
                       etat_a_la_demande)

            def joue_la_piste():
                r = pilote.script_async(INVOQUER, "musique_commande", {"commande": "bouton"})
                assert r["ok"], r
                premiere = attendre(lambda: next((a for a in pilote.script(AUDIOS) if not a["enPause"]), None),
                                    quoi=f"an audio element playing; saw {pilote.script(AUDIOS)}")
                # Read from the local-file scheme into a blob: WebKit's media player loads no custom scheme.
                assert premiere["src"].startswith("blob:kavro-app://localhost/"), premiere
                debut = premiere["temps"]
                attendre(lambda: pilote.script(AUDIOS)[0]["temps"] > debut + 0.5,
                         quoi=f"currentTime to advance; saw {pilote.script(AUDIOS)}")
                pilote.aller_a("barre")
                etats = pilote.script("return window.__etatsMusique;")
                pilote.requete("POST", f"/session/{pilote.session}/window", {"handle": principale})
                joue = [e for e in etats if e.get("joue")]
                assert joue and joue[-1]["joue"] == "Calm", etats[-3:]
                telecharges = [f for f in os.listdir(os.path.join(donnees.chemin, "musique-origine"))]
                assert len(telecharges) == 1 and telecharges[0].endswith(".m4a"), telecharges
            v.verifier("the button plays a calm track from the cache; the bar hears joue", joue_la_piste)

            def cache_sans_ralentir():
                r = pilote.script_async(INVOQUER, "window|hide", {})
                assert r["ok"], r
                attendre(lambda: pilote.script_async(INVOQUER, "window|is_visible", {})["valeur"] is False,
                         quoi="the main window hidden")
                cache = time.monotonic()
                assert pilote.script("return document.visibilityState;") == "hidden"
                # The first track ends after DUREE_PISTE s; 4 s before, the next one cross-fades in over 4 s.
                def deux_pistes():
                    audios = pilote.script(AUDIOS)
                    return audios if len(audios) == 2 else None
                deux = attendre(deux_pistes, delai=DUREE_PISTE + 5, pas=0.2, quoi="the near-end cross-fade")
                debut_fondu = time.monotonic()
                # The 4 s cross-fade ends: the old element goes, the new one is at the gain of volume 50. Fades
                # stepped by timer count alone would take 80 s under one-second timers; the wait allows 20.
                seule = attendre(lambda: (lambda a: a if len(a) == 1 and abs(a[0]["volume"] - 0.25) < 1e-6 else None)(
                    pilote.script(AUDIOS)), delai=20, pas=0.2, quoi=f"the end of the cross-fade; saw {pilote.script(AUDIOS)}")
                print(f"hidden: cross-fade seen {debut_fondu - cache:.1f} s after hiding, ended after "
                      f"{time.monotonic() - debut_fondu:.1f} s (elements {deux} then {seule})")
                assert not seule[0]["enPause"] and seule[0]["temps"] > 0
            v.verifier("hidden, the near-end cross-fade happens and its fades are not stalled", cache_sans_ralentir)

            def piste_speciale():
                r = pilote.script_async(INVOQUER, "musique_commande", {"commande": "style", "valeur": "rap"})
                assert r["ok"], r
                serveur.attendre_requete("GET", "focus/Rap/kavro-anthem.m4a", delai=10)
                pilote.aller_a("barre")
                try:
                    bande = attendre(lambda: pilote.script(
                        "const b = document.querySelector('[data-test=special]'); return b ? b.innerText : null;"),
                        delai=10, quoi="the special band in the bar")
                    assert "Kavro Anthem" in bande, bande
                    pid = donnees.pid_en_cours()
                    barre = [g for g in geometries_kavro(bureau.env, pid) if g[1] <= 0 and g[2] < 1600 and g[3] < 300]
                    if barre:
                        x, y, l, h = barre[0]
                        sortie = os.path.join(os.getcwd(), "barre-musique-speciale.png")
                        capture(bureau.env, x, max(y, 0), l, h, sortie)
                        print(f"screenshot: {sortie}")
                    etats = pilote.script("return window.__etatsMusique;")
                finally:
                    pilote.requete("POST", f"/session/{pilote.session}/window", {"handle": principale})
                special = [e for e in etats if e.get("special")]
                assert special and special[-1]["joue"] == "Rap" and special[-1]["special"]["titre"] == "Kavro Anthem", \
                    etats[-2:]
            v.verifier("a special track of the Rap style: jingle, then its band in the bar", piste_speciale)

            def pause_et_etat():
                r = pilote.script_async(INVOQUER, "musique_commande", {"commande": "basculer"})
                assert r["ok"], r
                attendre(lambda: not pilote.script(AUDIOS), delai=5, quoi="the music off and its element dropped")
                etats = pilote.script("return window.__etatsMusique;")
                assert etats[-1] == {"on": False, "volume": 50, "style": "rap", "prets": ["flow", "rap"]}, etats[-1]
                prefs = pilote.script_async(INVOQUER, "preferences", {})
                assert prefs["valeur"].get("musiqueOn") is False, prefs
            v.verifier("switched off from another page's command: the element goes, the preference is kept",
                       pause_et_etat)
        finally:
            pilote.fermer()
    v.terminer()


if __name__ == "__main__":
    main()
