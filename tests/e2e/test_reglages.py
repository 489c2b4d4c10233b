"""The settings screen and the "Plus de réglages" window in the real window against the
fake server, with the XDG folders inside the test's folder: the start-with-the-session
switch writes and removes autostart/kavro.desktop; the export lands as pretty JSON in
the download folder (a second one beside it, never over it) and only then says so; a
read-only download folder gives the failure text; choosing English reloads the page in
English, and the floating bar follows within a second with no restart, then French again. Screenshots of every panel are kept next to the test's build output."""
import json
import os
import stat
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, attendre, binaire, demarrer_connecte  # noqa: E402
from kavro_e2e import cliquer, texte  # noqa: E402
from serveur_factice import ServeurFactice  # noqa: E402
from test_principale import capture_fenetre  # noqa: E402

ATTRIBUT = "const e = document.querySelector(arguments[0]); return e ? e.getAttribute(arguments[1]) : null;"
RACCOURCI = "window.dispatchEvent(new KeyboardEvent('keydown', { key: arguments[0], ctrlKey: true })); return 1;"

PANNEAUX = ["metier", "objectif", "clan", "alarme", "compte", "ecrire"]
VOLETS = ["timer", "sound", "alerts", "lang", "privacy", "account", "updates", "help"]


def attribut(pilote, selecteur, nom):
    return pilote.script(ATTRIBUT, selecteur, nom)


def photo(pilote, bureau, pid, nom):
    """The real window once the page has painted its last change (two frames, then the X server holding still)."""
    pilote.script_async("const fini = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => fini(1)));")
    capture_fenetre(bureau, pid, nom)


class Maison:
    """XDG folders of the test's own: the configuration (its autostart folder, and
    user-dirs.dirs naming the download folder) inside the data folder."""

    def __init__(self, donnees):
        self.config = os.path.join(donnees.chemin, "config")
        self.telechargements = os.path.join(donnees.chemin, "Téléchargements")
        self.autostart = os.path.join(self.config, "autostart", "kavro.desktop")
        os.makedirs(self.config)
        os.makedirs(self.telechargements)
        with open(os.path.join(self.config, "user-dirs.dirs"), "w") as f:
            f.write(f'XDG_DOWNLOAD_DIR="{self.telechargements}"\n')
        donnees.env.update(XDG_CONFIG_HOME=self.config, XDG_DATA_HOME=os.path.join(donnees.chemin, "share"),
                           XDG_CACHE_HOME=os.path.join(donnees.chemin, "cache"))

    def exports(self):
        return sorted((n for n in os.listdir(self.telechargements) if n.startswith("Kavro-export-")), key=len)


def lanceur_sans_passe_droit(dossier):
    """Root writes through any folder mode: the program then runs without that
    capability (nor can its children regain it), as any user would."""
    chemin = os.path.join(dossier, "kavro-sans-passe-droit.sh")
    with open(chemin, "w") as f:
        f.write(f'#!/bin/sh\nexec setpriv --bounding-set=-dac_override,-dac_read_search "{binaire()}" "$@"\n')
    os.chmod(chemin, 0o755)
    return chemin


def demarrer(bureau, bus, serveur, donnees):
    """kavro signed in, its settings screen open on the first panel; returns (pilote, pid)."""
    donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse)
    maison = Maison(donnees)
    pilote = WebDriver(donnees)
    programme = lanceur_sans_passe_droit(donnees.chemin) if os.geteuid() == 0 else None
    # The update video already seen: no moment comes over the screens photographed.
    pid = demarrer_connecte(pilote, donnees, programme, preferences={"videoMajEdition": 99})
    return pilote, pid, maison


def ouvrir_reglages(pilote):
    pilote.script(RACCOURCI, ",")
    attendre(lambda: attribut(pilote, "[data-test=reglages]", "data-lu") == "1", delai=15, quoi="the settings read")


def aller(pilote, etiquette):
    """Scripts run in the page of that window from now on; returns its handle."""
    handle = pilote.page_de_la_fenetre(etiquette)
    if handle is None:
        raise AssertionError(f"no window {etiquette}")
    return handle


def langue_de_la_barre(pilote, principale):
    """The bar's page language and its pill's text, then back to the main window."""
    try:
        aller(pilote, "barre")
        return pilote.script("const p = document.querySelector('[data-test=pilule]');"
                             "return [document.documentElement.lang, (p || document.body).innerText];")
    except Exception:  # the bar is reloading
        return [None, ""]
    finally:
        pilote.requete("POST", f"/session/{pilote.session}/window", {"handle": principale})


def choisir_la_langue_au_depart(pilote):
    """French for the checks below, whatever the test machine's language."""
    pilote.script("window.__avantRechargement = true; return 1;")
    cliquer(pilote, "[data-test=panneau-compte]")
    cliquer(pilote, "[data-test=langue-fr]")
    attendre(lambda: pilote.script("return !window.__avantRechargement && !!document.querySelector('[data-test=puce-profil]');"),
             delai=20, quoi="the page reloaded in French")


def main():
    v = Verifications()
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        pilote = None
        try:
            pilote, pid, maison = demarrer(bureau, bus, serveur, donnees)

            ouvrir_reglages(pilote)
            if pilote.script("return navigator.language;").lower().startswith("fr") is False:
                choisir_la_langue_au_depart(pilote)

            def chaque_panneau():
                ouvrir_reglages(pilote)
                assert attribut(pilote, "[data-test=reglages]", "data-panneau") == "metier"
                for p in PANNEAUX:
                    cliquer(pilote, f"[data-test=panneau-{p}]")
                    attendre(lambda: attribut(pilote, "[data-test=reglages]", "data-panneau") == p, quoi=f"panel {p}")
                    photo(pilote, bureau, pid, f"reglages-{p}.png")
                cliquer(pilote, "[data-test=panneau-compte]")
                cliquer(pilote, "[data-test=contenu-compte] [data-test=plus-de-reglages]")
                attendre(lambda: attribut(pilote, "[data-test=fenetre-reglages]", "data-volet") == "timer", quoi="the window")
                for volet in VOLETS:
                    cliquer(pilote, f"[data-test=volet-{volet}]")
                    attendre(lambda: attribut(pilote, "[data-test=fenetre-reglages]", "data-volet") == volet, quoi=f"window panel {volet}")
                    photo(pilote, bureau, pid, f"plus-de-reglages-{volet}.png")
                cliquer(pilote, "[data-test=fermer-fenetre]")
                attendre(lambda: pilote.script("return !document.querySelector('[data-test=fenetre-reglages]');"), quoi="the window closed")
            v.verifier("Ctrl+, opens the settings on their first panel; every panel and window panel draws", chaque_panneau)

            def demarrage_avec_la_session():
                cliquer(pilote, "[data-test=panneau-compte]")
                interrupteur = "[data-test=demarrage-session]"
                attendre(lambda: attribut(pilote, interrupteur, "aria-checked") == "false", quoi="the switch off")
                assert not os.path.exists(maison.autostart)
                cliquer(pilote, interrupteur)
                attendre(lambda: os.path.exists(maison.autostart), quoi="autostart/kavro.desktop")
                with open(maison.autostart) as f:
                    entree = f.read()
                assert "--au-demarrage" in entree and "Hidden=true" not in entree, entree
                attendre(lambda: attribut(pilote, interrupteur, "aria-checked") == "true", quoi="the switch on")
                cliquer(pilote, interrupteur)
                attendre(lambda: not os.path.exists(maison.autostart), quoi="the entry removed")
                attendre(lambda: attribut(pilote, interrupteur, "aria-checked") == "false", quoi="the switch off again")
            v.verifier("the start-with-the-session switch creates and removes autostart/kavro.desktop", demarrage_avec_la_session)

            def export():
                cliquer(pilote, "[data-test=panneau-compte]")
                for attendu in (1, 2):
                    cliquer(pilote, "[data-test=bouton-exporter]")
                    attendre(lambda: attribut(pilote, "[data-test=export-etat]", "data-ok") == "1", delai=20, quoi="the export said done")
                    # Said only once written: the file is there when the text shows.
                    assert len(maison.exports()) == attendu, maison.exports()
                nom, second = maison.exports()
                assert second == nom.replace(".json", "-2.json"), maison.exports()
                assert "C’est fait : le fichier est dans tes Téléchargements" in texte(pilote, "[data-test=export-etat]")
                assert second in texte(pilote, "[data-test=export-etat]")
                with open(os.path.join(maison.telechargements, nom), encoding="utf-8") as f:
                    contenu = f.read()
                assert contenu.startswith('{\n  "account": {\n    "code": "MOI00001"'), contenu[:80]
                assert json.loads(contenu)["account"]["email"] == "camille@example.com"
                serveur.attendre_requete("GET", "api/account/export")
                photo(pilote, bureau, pid, "reglages-export.png")
            v.verifier("the export lands as pretty JSON in the download folder, a second one beside it, and only then says done", export)

            def dossier_en_lecture_seule():
                avant = maison.exports()
                os.chmod(maison.telechargements, stat.S_IRUSR | stat.S_IXUSR | stat.S_IRGRP | stat.S_IXGRP | stat.S_IROTH | stat.S_IXOTH)
                try:
                    cliquer(pilote, "[data-test=bouton-exporter]")
                    attendre(lambda: attribut(pilote, "[data-test=export-etat]", "data-ok") == "0", delai=20, quoi="the failure text")
                    dit = texte(pilote, "[data-test=export-etat]")
                    assert "n’a pas pu être écrit dans tes Téléchargements" in dit, dit
                    assert maison.exports() == avant, maison.exports()
                    photo(pilote, bureau, pid, "reglages-export-refuse.png")
                finally:
                    os.chmod(maison.telechargements, 0o755)
            v.verifier("a read-only download folder gives the failure text and no file", dossier_en_lecture_seule)

            def choisir_la_langue(langue):
                pilote.script("window.__avantRechargement = true; return 1;")
                cliquer(pilote, "[data-test=panneau-compte]")
                cliquer(pilote, f"[data-test=langue-{langue}]")
                attendre(lambda: pilote.script("return !window.__avantRechargement && !!document.querySelector('[data-test=puce-profil]');"),
                         delai=20, quoi="the page reloaded")
                ouvrir_reglages(pilote)

            def anglais():
                # The page runs in French (chosen at start-up), then English is chosen.
                assert texte(pilote, "[data-test=panneau-metier]") == "Métier et apps", texte(pilote, "[data-test=panneau-metier]")
                choisir_la_langue("en")
                assert texte(pilote, "[data-test=reglages] h1").upper() == "SETTINGS", texte(pilote, "[data-test=reglages] h1")
                assert texte(pilote, "[data-test=panneau-metier]") == "Job and apps"
                assert pilote.script("return localStorage.getItem('kavro.langue');") == "en"
                photo(pilote, bureau, pid, "reglages-metier-en.png")
            v.verifier("choosing English reloads the page in English", anglais)

            def la_barre_suit():
                # The bar reloads in the chosen language with no restart; French again when French is
                # chosen.
                principale = pilote.requete("GET", f"/session/{pilote.session}/window")
                for langue, autre in (("fr", "en"), ("en", "fr")):
                    avant = attendre(lambda: (lambda l: l if l[0] == autre and l[1] else None)(langue_de_la_barre(pilote, principale)),
                                     quoi=f"the bar in {autre}")
                    ouvrir_reglages(pilote)
                    cliquer(pilote, "[data-test=panneau-compte]")
                    cliquer(pilote, f"[data-test=langue-{langue}]")
                    apres = attendre(lambda: (lambda l: l if l[0] == langue and l[1] else None)(langue_de_la_barre(pilote, principale)),
                                     delai=10, pas=0.05, quoi=f"the bar in {langue}")
                    assert apres[1] != avant[1], (avant, apres)
                    attendre(lambda: pilote.script("return document.documentElement.lang;") == langue and
                             pilote.script("return !!document.querySelector('[data-test=puce-profil]');"), delai=20,
                             quoi=f"the main page in {langue}")
            v.verifier("the floating bar follows a language change with no restart", la_barre_suit)
        finally:
            if pilote:
                pilote.fermer()
    v.terminer()


if __name__ == "__main__":
    main()
