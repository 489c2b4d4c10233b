"""One language from the core to the server, in the real window against the fake server.

The requests: on an English system the pages are English and no request in the fake server's log
carries lang "fr"; on a French one none carries "en". The screens that send a language are driven:
the sign-in, the clan's chat (board and full view), the open clans and the House clan's entry, and
the entry flow's password reset, open clans and e-mail check after a new account.

The pages and the core agree: French chosen in reglages.json on an English system, with a fresh web
folder (nothing in the pages' local storage), gives a French main page and a French bar; a change of
the preference through the bridge moves both, English then French again."""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, attendre, demarrer_connecte, INVOQUER  # noqa: E402
from kavro_e2e import COMPTE, cliquer  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402
from test_principale import capture_fenetre  # noqa: E402

# A field of a Svelte page takes a value through its input event.
SAISIR = """const e = document.querySelector(arguments[0]);
if (!e) return false;
e.value = arguments[1];
e.dispatchEvent(new Event('input', { bubbles: true }));
return true;"""
OUVRIR = "window.dispatchEvent(new CustomEvent('kavro-ouvrir', { detail: arguments[0] })); return 1;"

with open(os.path.join(os.path.dirname(__file__), "..", "..", "pages", "src", "shared", "traductions.json"), encoding="utf-8") as _f:
    TABLE = json.load(_f)

# Every request the driven screens send with a language.
ATTENDUES = {("POST", "login"), ("GET", "clan-chat"), ("GET", "open-clans"), ("POST", "open-clan-join"),
             ("POST", "api/account/reset/request"), ("POST", "register"), ("POST", "api/account/verify/send")}


def saisir(pilote, selecteur, valeur):
    assert pilote.script(SAISIR, selecteur, valeur), selecteur


def langues_demandees(serveur):
    """(method, path, lang) of each logged request that names a language, in its query or its body."""
    vues = []
    for r in serveur.requetes():
        for membres in (r.requete, r.corps):
            if isinstance(membres, dict) and "lang" in membres:
                vues.append((r.methode, r.chemin, membres["lang"]))
    return vues


def sans_moments():
    """The update video already seen: no moment covers the screens driven."""
    return {"videoMajEdition": 99}


def demarrer(bureau, bus, donnees, langue_systeme):
    donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse, LANGUAGE=langue_systeme,
                       LANG=f"{langue_systeme}_{'FR' if langue_systeme == 'fr' else 'US'}.UTF-8")
    pilote = WebDriver(donnees)
    pid = demarrer_connecte(pilote, donnees, preferences=sans_moments())
    return pilote, pid


def parcourir_les_ecrans(pilote, serveur):
    """Drives each screen that sends a language, waiting on the fake server's log for its request."""
    depart = time.time()
    cliquer(pilote, "[data-test=onglet-clan]")
    serveur.attendre_requete("GET", "clan-chat", apres=depart, delai=20)
    attendre(lambda: pilote.script(COMPTE, "[data-test=ligne-membre]"), delai=20, quoi="the clan board")

    instant = time.time()
    pilote.script("window.dispatchEvent(new CustomEvent('kavro-discussion')); return 1;")
    serveur.attendre_requete("GET", "clan-chat", apres=instant, delai=20)

    cliquer(pilote, "[data-test=creer-ou-rejoindre]")
    serveur.attendre_requete("GET", "open-clans", apres=instant, delai=20)
    attendre(lambda: pilote.script(COMPTE, "[data-test=clans-ouverts] header button"), quoi="the open clans")
    cliquer(pilote, "[data-test=clans-ouverts] header button")
    serveur.attendre_requete("POST", "open-clan-join", apres=instant, delai=20)

    instant = time.time()
    pilote.script(OUVRIR, "entree:oubli")
    attendre(lambda: pilote.script(COMPTE, "[data-test=entree][data-etape=oubli]"), quoi="the password reset step")
    serveur.attendre_requete("GET", "open-clans", apres=instant, delai=20)
    saisir(pilote, "[data-test=entree] input[type=email]", "camille@example.com")
    cliquer(pilote, "[data-test=entree] button.orange")
    serveur.attendre_requete("POST", "api/account/reset/request", apres=instant, delai=20)

    # The entry flow reads its step when it opens: a new page for the next one.
    pilote.script("window.__avantRechargement = true; location.reload(); return 1;")
    attendre(lambda: pilote.script("return !window.__avantRechargement && !!document.querySelector('[data-test=cadre]');"),
             delai=25, quoi="the page reloaded")
    pilote.script(OUVRIR, "entree:compte")
    attendre(lambda: pilote.script(COMPTE, "[data-test=entree][data-etape=compte]"), quoi="the account step")
    saisir(pilote, "[data-test=entree] input.champ:not([type])", "Alex")
    saisir(pilote, "[data-test=entree] input[type=email]", f"alex-{int(instant)}@example.com")
    saisir(pilote, "[data-test=entree] input[type=password]", "un-mot-de-passe")
    attendre(lambda: pilote.script("return !document.querySelector('[data-test=entree] button.orange').disabled;"),
             quoi="the account button enabled")
    cliquer(pilote, "[data-test=entree] button.orange")
    serveur.attendre_requete("POST", "register", apres=instant, delai=20)
    serveur.attendre_requete("POST", "api/account/verify/send", apres=instant, delai=20)


def requetes_dans_la_langue(bureau, langue):
    with BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        pilote = None
        try:
            pilote, pid = demarrer(bureau, bus, donnees, langue)
            assert pilote.script("return document.documentElement.lang;") == langue
            parcourir_les_ecrans(pilote, serveur)
            capture_fenetre(bureau, pid, f"langue-requetes-{langue}.png")
        finally:
            if pilote:
                pilote.fermer()
        vues = langues_demandees(serveur)
        fautives = sorted({v for v in vues if v[2] != langue})
        assert not fautives, f"on a page in {langue}, requests in another language: {fautives}"
        manquantes = ATTENDUES - {(m, c) for m, c, _ in vues}
        assert not manquantes, f"no language sent with {sorted(manquantes)}"


def langue_de_la_barre(pilote, principale):
    """The bar's page language and its pill's text, then back to the main window."""
    try:
        if pilote.page_de_la_fenetre("barre") is None:
            return [None, ""]
        return pilote.script("const p = document.querySelector('[data-test=pilule]');"
                             "return [document.documentElement.lang, (p || document.body).innerText];")
    except Exception:  # noqa: BLE001 - the bar is reloading
        return [None, ""]
    finally:
        pilote.requete("POST", f"/session/{pilote.session}/window", {"handle": principale})


def langue_de_la_principale(pilote):
    try:
        return pilote.script("return document.querySelector('[data-test=onglet-today]') ? "
                             "[document.documentElement.lang, document.querySelector('[data-test=onglet-today]').innerText] : null;")
    except Exception:  # noqa: BLE001 - the page is reloading
        return None


def attendre_les_pages(pilote, principale, langue):
    """The main page and the bar both in `langue`: returns the bar's pill text."""
    onglet = "HQ" if langue == "en" else TABLE["code"]["HQ"]
    attendre(lambda: (lambda l: l and l[0] == langue and l[1].lower() == onglet.lower())(langue_de_la_principale(pilote)),
             delai=30, quoi=f"the main page in {langue}")
    barre = attendre(lambda: (lambda l: l if l[0] == langue and l[1] else None)(langue_de_la_barre(pilote, principale)),
                     delai=30, quoi=f"the bar in {langue}")
    return barre[1]


def pages_et_coeur_d_accord(bureau):
    with BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        with open(os.path.join(donnees.chemin, "reglages.json"), "w") as f:
            json.dump({"serverUrl": serveur.base, "ecrans": {"langue": "fr"}}, f)
        assert not os.path.exists(os.path.join(donnees.chemin, "webview"))
        pilote = None
        try:
            pilote, pid = demarrer(bureau, bus, donnees, "en")
            principale = pilote.requete("GET", f"/session/{pilote.session}/window")
            assert pilote.script("return navigator.language;").lower().startswith("en")
            assert pilote.script("return localStorage.getItem('kavro.langue');") is None
            pilule_fr = attendre_les_pages(pilote, principale, "fr")
            capture_fenetre(bureau, pid, "langue-accord-fr.png")
            pilules = {"fr": [pilule_fr]}
            for langue in ("en", "fr"):
                r = pilote.script_async(INVOQUER, "changer_preference", {"nom": "langue", "valeur": langue})
                assert r["ok"], r
                pilules.setdefault(langue, []).append(attendre_les_pages(pilote, principale, langue))
            assert not set(pilules["en"]) & set(pilules["fr"]), pilules
            capture_fenetre(bureau, pid, "langue-accord-retour-fr.png")
        finally:
            if pilote:
                pilote.fermer()


def main():
    v = Verifications()
    with Bureau() as bureau:
        v.verifier("on an English system no request carries the French", lambda: requetes_dans_la_langue(bureau, "en"))
        v.verifier("on a French system no request carries the English", lambda: requetes_dans_la_langue(bureau, "fr"))
        v.verifier("French in the settings on an English system: the main page and the bar start in French and follow "
                   "a change through the bridge", lambda: pages_et_coeur_d_accord(bureau))
    v.terminer()


if __name__ == "__main__":
    main()
