"""The main page of the real program, driven through WebKitWebDriver: the
bridge answers, events arrive, bad messages are refused, the page keeps its
policy and cannot be navigated away."""
import os
import signal
import sys
import time
import urllib.error

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import INVOQUER, DossierDonnees, Verifications, WebDriver, attendre  # noqa: E402

# Posts a raw message, as a page script could without the bridge object.
POSTER_BRUT = """
const [message, fini] = arguments;
window.webkit.messageHandlers.kavro.postMessage(message).then(
  (texte) => fini(JSON.parse(texte)), (erreur) => fini({ exception: String(erreur) }));
"""

# A raw message of at least `taille` characters, made in the page.
POSTER_BRUT_GRAND = """
const [cmd, taille, fini] = arguments;
const message = JSON.stringify({ cmd, args: { x: "x".repeat(taille) } });
window.webkit.messageHandlers.kavro.postMessage(message).then(
  (texte) => fini(JSON.parse(texte)), (erreur) => fini({ exception: String(erreur) }));
"""

CHARGER_IMAGE = """
const [chemin, fini] = arguments;
const image = new Image();
image.onload = () => fini(`loaded ${image.naturalWidth}x${image.naturalHeight}`);
image.onerror = () => fini("refused");
image.src = window.__KAVRO__.adresseLocale(chemin);
"""

# A 1x1 PNG.
PNG = bytes.fromhex("89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                    "1f15c4890000000d49444154789c6360f8cfc0f01f0005000201a0e2a1a10000000049454e44ae426082")

ECOUTER_PUIS_EMETTRE = """
const fini = arguments[arguments.length - 1];
window.__KAVRO__.listen("essai-e2e", (charge) => fini({ recu: charge })).then(() =>
  window.__KAVRO__.emit("essai-e2e", { texte: "é \\u2028 </script>", n: 7 }));
"""


def main():
    v = Verifications()
    with DossierDonnees() as donnees:
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session()
            def page_chargee():
                etat = pilote.script("return [location.href, document.readyState, "
                                     "window.__KAVRO__ ? window.__KAVRO__.label : null];")
                return etat if etat[1] == "complete" else None

            def la_page_principale_tourne_dans_kavro():
                adresse, _, etiquette = attendre(page_chargee, quoi="the main page")
                assert adresse.startswith("kavro-app://localhost/"), adresse
                assert etiquette == "principale", etiquette
            v.verifier("a WebDriver session runs script in the main page", la_page_principale_tourne_dans_kavro)

            def une_commande_est_repondue():
                r = pilote.script_async(INVOQUER, "micro_allume", {})
                assert r == {"ok": True, "valeur": False} or (r["ok"] and isinstance(r["valeur"], bool)), r
            v.verifier("a command invoked by the page is answered", une_commande_est_repondue)

            def commande_inconnue():
                r = pilote.script_async(INVOQUER, "commande_absente", {})
                assert r == {"ok": False, "valeur": "Command commande_absente not found"}, r
            v.verifier("an unknown command is rejected with its text", commande_inconnue)

            def evenement_recu():
                r = pilote.script_async(ECOUTER_PUIS_EMETTRE)
                assert r == {"recu": {"texte": "é \u2028 </script>", "n": 7}}, r
            v.verifier("an event reaches the page's listener", evenement_recu)

            def messages_invalides_refuses():
                for message in ["pas du json", '{"cmd": 12}', "[]"]:
                    r = pilote.script_async(POSTER_BRUT, message)
                    assert r.get("ok") is False and "invalid bridge message" in r.get("e", ""), (message, r)
                r = pilote.script_async(POSTER_BRUT, {"cmd": "micro_allume"})
                assert r.get("ok") is False, r
                # Still alive and answering.
                assert pilote.script_async(INVOQUER, "micro_allume", {})["ok"]
            v.verifier("messages that are not JSON commands are refused", messages_invalides_refuses)

            def messages_trop_profonds_ou_trop_grands():
                profond = '{"cmd":"micro_allume","args":' + "[" * 100 + "]" * 100 + "}"
                r = pilote.script_async(POSTER_BRUT, profond)
                assert r == {"ok": False, "e": "invalid bridge message: nested too deep"}, r
                # Past 1 MiB for a command that takes no image; past 48 MiB for any (not even copied).
                for taille in (1 << 20, 60 << 20):
                    r = pilote.script_async(POSTER_BRUT_GRAND, "micro_allume", taille)
                    assert r == {"ok": False, "e": "invalid bridge message: too large"}, (taille, r)
                assert pilote.script_async(INVOQUER, "micro_allume", {})["ok"]
            v.verifier("too deep or too large a message is refused as such", messages_trop_profonds_ou_trop_grands)

            def operation_hors_accord():
                r = pilote.script_async(INVOQUER, "window|set_position", {"x": 0, "y": 0})
                assert r["ok"] is False and "not allowed" in r["valeur"], r
                r = pilote.script_async(INVOQUER, "window|is_maximized", {})
                assert r == {"ok": True, "valeur": False}, r
            v.verifier("built-in operations follow the grant", operation_hors_accord)

            def politique_envoyee():
                csp = pilote.script_async("""
                  const fini = arguments[0];
                  fetch("/index.html").then((r) => fini(r.headers.get("Content-Security-Policy")));""")
                assert "script-src 'self' 'sha256-" in csp, csp
                assert "connect-src 'self'" in csp, csp
                bloque = pilote.script_async("""
                  const fini = arguments[0];
                  fetch("https://example.com/").then(() => fini("passed"), () => fini("blocked"));""")
                assert bloque == "blocked", bloque
            v.verifier("pages carry their content-security policy", politique_envoyee)

            def fichiers_de_musique_dans_la_portee():
                dedans = os.path.join(donnees.chemin, "musique", "pochette.png")
                dehors = os.path.join(donnees.chemin, "pochette.png")
                os.makedirs(os.path.dirname(dedans), exist_ok=True)
                for chemin in (dedans, dehors):
                    with open(chemin, "wb") as f:
                        f.write(PNG)
                assert pilote.script_async(CHARGER_IMAGE, dedans) == "loaded 1x1"
                assert pilote.script_async(CHARGER_IMAGE, dehors) == "refused"
                detour = os.path.join(donnees.chemin, "musique", "..", "pochette.png")
                assert pilote.script_async(CHARGER_IMAGE, detour) == "refused"
            v.verifier("music-folder files load, others are refused", fichiers_de_musique_dans_la_portee)

            def navigation_verrouillee():
                pilote.script("setTimeout(() => { location.href = 'https://example.com/'; }, 0); return 1;")
                time.sleep(1.0)
                adresse = pilote.script("return location.href;")
                assert adresse.startswith("kavro-app://localhost/"), adresse
            v.verifier("the page cannot be navigated away from Kavro", navigation_verrouillee)
        finally:
            pilote.fermer()

    def sans_drapeau_pas_d_automatisation():
        with DossierDonnees() as autres:
            pilote = WebDriver(autres)
            try:
                try:
                    pilote.ouvrir_session(arguments=(), delai=15)
                except (AssertionError, OSError, urllib.error.URLError):
                    pass  # the session could not be opened
                else:
                    raise AssertionError("a session opened without --automation")
                assert autres.pid_en_cours(), "kavro did not start"
            finally:
                pid = autres.pid_en_cours()
                if pid:
                    try:
                        os.kill(pid, signal.SIGTERM)
                        attendre(lambda: not os.path.exists(f"/proc/{pid}"), quoi="kavro to end")
                    except ProcessLookupError:
                        pass
                pilote.fermer()
    v.verifier("without --automation no WebDriver session can open", sans_drapeau_pas_d_automatisation)
    v.terminer()


if __name__ == "__main__":
    main()
