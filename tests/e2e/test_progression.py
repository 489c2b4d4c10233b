"""The progression screens, the verdicts and the moments in the real window against the fake
server. The program runs in a time zone where it is 21 h, so the day verdict and the evening
truth are due; seven past days are written into the account's day folder so the day, week and
hour-by-hour views have this PC's own data. Checks each progression view with data, the won and
the lost day verdicts, the season recap then the week verdict, whose card lands as a PNG in the
pictures folder, the update video and the truth of the first evening. Screenshots of the real
window are kept next to the test's build output."""
import json
import os
import struct
import sys
import time
from datetime import date, datetime, timedelta

sys.path.insert(0, os.path.dirname(__file__))
from kavro_e2e import (INVOQUER, Bureau, BusPrive, DossierDonnees, Verifications, WebDriver, attendre,  # noqa: E402
                       fuseau_a_l_heure)
from kavro_e2e import COMPTE, cliquer, texte as texte_de  # noqa: E402
from serveur_factice import ServeurFactice, resoudre  # noqa: E402
from test_principale import capture_fenetre  # noqa: E402

ECHAP = "window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })); return 1;"


def texte(pilote, selecteur):
    """The shown text with its narrow no-break spaces made plain too."""
    return texte_de(pilote, selecteur).replace("\u202f", " ")


def present(pilote, selecteur):
    return pilote.script(COMPTE, selecteur) > 0


def photo(bureau, pid, nom):
    capture_fenetre(bureau, pid, nom)


def recharger(pilote):
    pilote.script("window.__ancienne = true; location.reload(); return 1;")
    attendre(lambda: pilote.script("return !window.__ancienne && !!document.querySelector('[data-test=puce-profil]');"),
             delai=25, quoi="the reloaded frame")


def journee(cle, k):
    """A past day of this PC, under its goal: two sessions, a fall on youtube.com after 15 h, a red screen, apps in front."""
    minuit = int(datetime.combine(date.fromisoformat(cle), datetime.min.time()).timestamp())
    h = lambda heures: minuit + int(heures * 3600)  # noqa: E731
    matin, aprem = (h(8.5 + k * 0.1), h(12.2)), (h(13.5), h(17 + k * 0.05))
    perdu = (h(15.1), h(15.1) + 420 + 60 * k)
    return {
        "date": cle, "seconds": (matin[1] - matin[0]) + (aprem[1] - aprem[0]) - (perdu[1] - perdu[0]),
        "apps": {"Code": 14400, "Firefox": 6000, "Terminal": 3000}, "tasks": {}, "idleEvents": 1,
        "sessions": [
            {"start": matin[0], "end": matin[1], "seconds": matin[1] - matin[0], "endReason": "manual", "intervals": [{"start": matin[0], "end": matin[1]}]},
            {"start": aprem[0], "end": aprem[1], "seconds": aprem[1] - aprem[0] - (perdu[1] - perdu[0]), "endReason": "manual",
             "intervals": [{"start": aprem[0], "end": perdu[0]}, {"start": perdu[1], "end": aprem[1]}]},
        ],
        "sites": {"github.com": 2400, "youtube.com": perdu[1] - perdu[0]}, "wasted": perdu[1] - perdu[0],
        "wastedSites": {"youtube.com": perdu[1] - perdu[0]},
        "lostSpans": [{"start": perdu[0], "end": perdu[1], "place": "youtube.com"}],
        "redScreens": [{"start": h(16.5), "end": h(16.5) + 200, "removed": 200, "reason": "idle", "delay": 180}],
        "front": [{"start": matin[0], "end": h(11), "name": "Code"}, {"start": h(11), "end": matin[1], "name": "Firefox"},
                  {"start": aprem[0], "end": perdu[0], "name": "Code"}, {"start": perdu[0], "end": perdu[1], "name": "youtube.com", "lost": True},
                  {"start": perdu[1], "end": aprem[1], "name": "Terminal"}],
    }


def ecrire_jours(donnees):
    comptes = os.path.join(donnees.chemin, "days", "accounts")
    dossiers = [d for d in os.listdir(comptes) if d != "guest"] if os.path.isdir(comptes) else []
    assert dossiers, f"no account day folder in {comptes}"
    for k in range(1, 8):
        cle = (date.today() - timedelta(days=k)).isoformat()
        with open(os.path.join(comptes, dossiers[0], f"{cle}.json"), "w") as f:
            json.dump(journee(cle, k), f)


def taille_png(chemin):
    with open(chemin, "rb") as f:
        tete = f.read(24)
    assert tete[:8] == b"\x89PNG\r\n\x1a\n", f"{chemin} is not a PNG"
    return struct.unpack(">II", tete[16:24])


def main():
    os.environ["TZ"] = fuseau_a_l_heure(21)
    time.tzset()
    v = Verifications()
    with Bureau() as bureau, BusPrive(trousseau=True) as bus, ServeurFactice() as serveur, DossierDonnees(serveur.base) as donnees:
        # A home of the test's own, whose pictures folder is ~/Images.
        maison = os.path.join(donnees.chemin, "maison")
        images = os.path.join(maison, "Images")
        os.makedirs(images)
        os.makedirs(os.path.join(maison, ".config"))
        with open(os.path.join(maison, ".config", "user-dirs.dirs"), "w") as f:
            f.write('XDG_PICTURES_DIR="$HOME/Images"\n')
        donnees.env.update(DISPLAY=bureau.affichage, DBUS_SESSION_BUS_ADDRESS=bus.adresse, HOME=maison,
                           XDG_CONFIG_HOME=os.path.join(maison, ".config"))
        pilote = WebDriver(donnees)
        try:
            pilote.ouvrir_session()
            attendre(lambda: pilote.script("return !!document.querySelector('[data-test=cadre]');"), delai=20, quoi="the main frame")
            pid = attendre(donnees.pid_en_cours, quoi="the running instance")
            r = pilote.script_async(INVOQUER, "connexion", {"email": "camille@example.com", "motDePasse": "correct-horse"})
            assert r["ok"] and r["valeur"]["ok"] is True, r
            ecrire_jours(donnees)
            recharger(pilote)

            def verdict_gagne():
                attendre(lambda: present(pilote, "[data-test=tampon]"), delai=25, quoi="the won stamp")
                photo(bureau, pid, "verdict-tampon.png")
                attendre(lambda: present(pilote, "[data-test=cartes-gagnees]"), delai=10, quoi="the cards after the stamp")
                assert "journées gagnées" in texte(pilote, "[data-test=carte-semaine]"), texte(pilote, "[data-test=carte-semaine]")
                photo(bureau, pid, "verdict-cartes.png")
                cliquer(pilote, "[data-test=tout-le-bilan]")
                attendre(lambda: present(pilote, "[data-test=bilan-jour]"), quoi="the full verdict")
                assert texte(pilote, "[data-test=ligne-ecart]") == "20 min de plus que ton objectif.", texte(pilote, "[data-test=ligne-ecart]")
                photo(bureau, pid, "verdict-bilan.png")
                pilote.script(ECHAP)
                attendre(lambda: not present(pilote, "[data-test=verdict-jour]"), quoi="the verdict closed")
                serveur.attendre_requete("POST", "api/verdict/seen")
            v.verifier("at 21 h the won day verdict: the stamp, then the cards, then the full verdict; closing posts seen", verdict_gagne)

            def verdict_perdu():
                serveur.toujours("GET", "api/verdict", corps={
                    "won": False, "seconds": 21000, "goalSeconds": 28800, "date": date.today().isoformat(), "workDay": True, "redScreens": 2,
                    "week": {"days": ["w", "", "", "", "", "", ""], "wonDays": 1, "streakWeeks": 2},
                    "lost": {"seconds": 3900, "eur": 108, "yesterdaySeconds": 1200, "yesterdayEur": 33},
                    "clan": {"name": "Forge", "rank": 5, "of": 5, "brokie": True}})
                assert pilote.script_async(INVOQUER, "changer_preference", {"nom": "finale_verdict_vu", "valeur": ""})["ok"]
                recharger(pilote)
                attendre(lambda: present(pilote, "[data-test=bilan-jour][data-etat=perdue]"), delai=25, quoi="the lost verdict")
                attendre(lambda: "entre 15 h et 16 h, sur YouTube." in texte(pilote, "[data-test=motif]"), quoi="the fall pattern")
                photo(bureau, pid, "verdict-perdu.png")
                pilote.script(ECHAP)
                attendre(lambda: not present(pilote, "[data-test=verdict-jour]"), quoi="the verdict closed")
                serveur.oublier("GET", "api/verdict")
            v.verifier("a lost day: the full verdict at once, with the pattern of this PC's falls", verdict_perdu)

            def verdicts_de_semaine():
                semaine = resoudre(serveur.fixtures[("GET", "api/week-verdict")], time.time())
                semaine["show"] = True
                semaine["season"]["show"] = True
                serveur.toujours("GET", "api/week-verdict", corps=semaine)
                recharger(pilote)
                attendre(lambda: present(pilote, "[data-test=bilan-saison]"), delai=25, quoi="the season recap first")
                serveur.attendre_requete("POST", "api/week-verdict/seen")
                photo(bureau, pid, "bilan-saison.png")
                cliquer(pilote, "[data-test=fermer-progression]")
                attendre(lambda: present(pilote, "[data-test=verdict-semaine]"), quoi="then the week verdict")
                photo(bureau, pid, "verdict-semaine.png")
                vus = json.loads(pilote.script("return localStorage.getItem('kavro-307-verdicts-vus');"))
                assert vus == [f"bilan:{semaine['season']['from']}", f"semaine:{semaine['week']}"], vus
                cliquer(pilote, "[data-test=partager-ma-semaine]")
                attendre(lambda: present(pilote, "[data-test=carte-image]"), quoi="the week card")
                photo(bureau, pid, "carte-semaine.png")
                cliquer(pilote, "[data-test=enregistrer-image]")
                # The toast comes once the program has written the file: the file is read after it.
                attendre(lambda: "Images › Kavro" in texte(pilote, "[data-test=toast]"), delai=20, quoi="the saved toast")
                dossier = os.path.join(images, "Kavro")
                fichier = [f for f in os.listdir(dossier) if f.endswith(".png")] if os.path.isdir(dossier) else None
                assert fichier == [f"Kavro-semaine-{semaine['week']}.png"], fichier
                largeur, hauteur = taille_png(os.path.join(dossier, fichier[0]))
                assert largeur == 1080 and hauteur > 600, (largeur, hauteur)
                cliquer(pilote, "[data-test=fermer-progression]")
                serveur.oublier("GET", "api/week-verdict")
            v.verifier("the season recap, then the week verdict, both marked seen; the week card lands a 1080-pixel PNG in ~/Images/Kavro",
                       verdicts_de_semaine)

            def moments():
                recharger(pilote)
                # Two seconds after start the chooser runs: the update video (when this launch had it
                # due), then, at the next start, the truth of the first evening.
                attendre(lambda: present(pilote, "[data-test=moment-maj], [data-test=moment-soir]"), delai=20, quoi="a moment")
                if present(pilote, "[data-test=moment-maj]"):
                    # The video closes its moment when it ends, 8 s in: once seen playing it is
                    # paused, so that the moment waits for the test's click however slow the machine.
                    attendre(lambda: pilote.script("const v = document.querySelector('[data-test=video-maj] video');"
                                                   "if (!v || v.currentTime <= 0.5) return false; v.pause(); return true;"),
                             delai=20, quoi="the update video playing")
                    photo(bureau, pid, "moment-video.png")
                    cliquer(pilote, "[data-test=fermer-video]")
                    recharger(pilote)
                    attendre(lambda: present(pilote, "[data-test=moment-soir]"), delai=20, quoi="the evening truth")
                serveur.attendre_requete("GET", "api/player/me/day")
                attendre(lambda: present(pilote, "[data-test=verite][data-etape='2']"), quoi="the rest of the day")
                photo(bureau, pid, "moment-verite.png")
                cliquer(pilote, "[data-test=moment-soir] .btn.orange")
                attendre(lambda: not present(pilote, "[data-test=verite]"), quoi="the truth closed")
            v.verifier("the moments: the update video plays, the truth of the first evening reveals the counted time and the rest", moments)

            def vues_de_progression():
                cliquer(pilote, "[data-test=onglet-week]")
                attendre(lambda: present(pilote, "[data-test=progression]"), quoi="the week screen")
                cliquer(pilote, "[data-test=jour-avant]")
                attendre(lambda: present(pilote, "[data-test=bande-jour]"), delai=20, quoi="yesterday's band from this PC's day")
                assert "youtube.com" in texte(pilote, "[data-test=moments-jour]"), texte(pilote, "[data-test=moments-jour]")
                photo(bureau, pid, "progression-jour.png")
                vues = (("barres", "[data-test=barres-semaine]"), ("heures", "[data-test=sessions-profondes]"),
                        ("mois", "[data-test=total-mois]"), ("records", "[data-test=record-vedette]"),
                        ("outils", "[data-test=outil-choisi]"), ("saison", "[data-test=route-niveaux] li"))
                for vue, selecteur in vues:
                    cliquer(pilote, f"[data-test=vue-{vue}]")
                    attendre(lambda: present(pilote, selecteur), delai=20, quoi=f"the {vue} view with data")
                    if vue == "heures":
                        # Last week holds the days this PC stored: five work days on one axis.
                        cliquer(pilote, "[data-test=heures-avant]")
                        attendre(lambda: pilote.script(COMPTE, "[data-test=vue-heures-contenu] [data-test=bande-jour]") == 7,
                                 delai=20, quoi="last week's seven days")
                        assert "sessions de 50 min" in texte(pilote, "[data-test=sessions-profondes]"), texte(pilote, "[data-test=sessions-profondes]")
                    photo(bureau, pid, f"progression-{vue}.png")
                assert pilote.script(COMPTE, "[data-test=route-niveaux] li") == 15
                cliquer(pilote, "[data-test=vers-trophees]")
                attendre(lambda: present(pilote, "[data-test=cadre-identite-season]"), quoi="the trophy room")
                photo(bureau, pid, "progression-trophees.png")
            v.verifier("each progression view with data", vues_de_progression)
        finally:
            pilote.fermer()
    v.terminer()


if __name__ == "__main__":
    main()
