#include "engine/sites.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kavro {
namespace {

struct CasLecture {
  std::string titre;
  std::string adresse;
  bool focus;
  std::optional<std::string> site;
};

class Classification : public testing::TestWithParam<CasLecture> {};

TEST_P(Classification, DonneLeSiteAttendu) {
  const auto& c = GetParam();
  EXPECT_EQ(classer_lecture(c.titre, c.adresse, c.focus), c.site) << c.titre << " | " << c.adresse;
}

const std::string studio = std::string(etiquettes::youtube_studio);
INSTANTIATE_TEST_SUITE_P(
    Adresses, Classification,
    testing::Values(
        CasLecture{"", "https://www.youtube.com/watch?v=abc", false, "youtube.com"},
        CasLecture{"", "https://studio.youtube.com/channel/x", false, studio},
        CasLecture{"", "https://m.youtube.com/watch?v=abc", false, "youtube.com"},
        CasLecture{"", "youtu.be/abc123", false, "youtube.com"},
        CasLecture{"", "https://x.com/messages/", false, std::string(etiquettes::x_dm)},
        CasLecture{"", "https://x.com/i/chat/12", false, std::string(etiquettes::x_dm)},
        CasLecture{"", "https://twitter.com/compose/post", false, std::string(etiquettes::x_compose)},
        CasLecture{"", "https://x.com/messagesxyz", false, "x.com"},
        CasLecture{"", "https://user:pw@Business.FaceBook.com:8443/x", false, std::string(etiquettes::facebook_ads)},
        CasLecture{"", "https://www.facebook.com/adsmanager/manage", false, std::string(etiquettes::facebook_ads)},
        CasLecture{"", "https://www.tiktok.com/tiktokstudio/upload", false, std::string(etiquettes::tiktok_creator)},
        CasLecture{"", "https://www.linkedin.com/sales/home", false, std::string(etiquettes::linkedin_sales)},
        CasLecture{"", "https://www.instagram.com/direct/inbox/", false, std::string(etiquettes::instagram_dm)},
        CasLecture{"", "https://instagr.am/p/1", false, "instagram.com"},
        CasLecture{"YouTube", "chrome://newtab/", false, std::nullopt},
        CasLecture{"YouTube", "about:blank", false, std::nullopt},
        CasLecture{"YouTube - Google Chrome", "how to cook rice", false, "youtube.com"},
        CasLecture{"Cooking - Google Chrome", "how to cook rice", false, std::nullopt},
        CasLecture{"", "meet.google.com/abc-defg-hij", false, "meet.google.com"},
        CasLecture{"", "localhost:3000/app", false, "localhost"},
        CasLecture{"", "  https://mobile.twitter.com/home  ", false, "x.com"},
        CasLecture{"", "https://fr.m.wikipedia.org/wiki/A", false, "fr.m.wikipedia.org"},
        CasLecture{"", "https://www.m.mobile.example.org/", false, "example.org"},
        CasLecture{"", "https://m.www.example.org/", false, "www.example.org"},
        CasLecture{"", "1http://x.com", false, std::nullopt},
        CasLecture{"", "https:///path", false, std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    Titres, Classification,
    testing::Values(
        // The field has the focus: what it holds is being typed, the title decides.
        CasLecture{"Home / X - Google Chrome", "youtube.com", true, "x.com"},
        CasLecture{"YouTube Studio - Google Chrome", "", true, studio},
        CasLecture{"Some page - Google Chrome", "https://youtube.com", true, std::nullopt},
        CasLecture{"Ads Manager \u2013 Microsoft\u200B Edge", "", false, std::string(etiquettes::facebook_ads)},
        CasLecture{"Gestionnaire de publicités - Brave", "", false, std::string(etiquettes::facebook_ads)},
        CasLecture{"Fil \u2014 X", "", false, "x.com"},
        CasLecture{"x", "", false, "x.com"},
        CasLecture{"Inbox - x - Vivaldi", "", false, "x.com"},
        CasLecture{"Fox news", "", false, std::nullopt},
        // Only one suffix is cut: the keyword test sees the rest.
        CasLecture{"Messenger - Chromium", "", false, "facebook.com"}));

TEST(Hote, DomainePrincipalDesAlias) {
  struct Cas {
    std::string hote, principal;
  };
  for (const auto& c : std::vector<Cas>{{"fb.me", "facebook.com"},
                                         {"web.facebook.com", "facebook.com"},
                                         {"t.co", "x.com"},
                                         {".youtube-nocookie.com.", "youtube.com"},
                                         {"threads.com", "threads.net"},
                                         {"NOTfacebook.com", "notfacebook.com"},
                                         {"example.org", "example.org"}})
    EXPECT_EQ(domaine_principal(c.hote), c.principal) << c.hote;
}

TEST(Hote, AnalyseEtIdentifiants) {
  EXPECT_EQ(analyser_adresse("https://a.b/c"), "a.b");
  EXPECT_EQ(analyser_adresse("git+ssh://h?x"), "h");
  EXPECT_EQ(analyser_adresse("://a.b"), std::nullopt);
  EXPECT_EQ(analyser_adresse("a_b://a.b"), std::nullopt);
  EXPECT_EQ(analyser_adresse("https://#frag"), std::nullopt);
  EXPECT_EQ(retirer_identifiants("u:p@a@host:80"), "host");
  EXPECT_EQ(hote_de_l_adresse("devtools://devtools/bundled"), std::nullopt);
  EXPECT_EQ(hote_de_l_adresse("https://www."), std::nullopt);
}

struct CasDistraction {
  std::string site;
  std::vector<std::string> liste;
  bool distrayant;
};

class Distraction : public testing::TestWithParam<CasDistraction> {};

TEST_P(Distraction, SuitLaListe) {
  const auto& c = GetParam();
  EXPECT_EQ(est_distrayant(c.site, c.liste), c.distrayant) << c.site;
}

const std::vector<std::string> yt_x{"youtube.com", "x.com"};
INSTANTIATE_TEST_SUITE_P(
    Cas, Distraction,
    testing::Values(CasDistraction{"youtube.com", yt_x, true}, CasDistraction{"x.com", yt_x, true},
                    CasDistraction{std::string(etiquettes::youtube_studio), yt_x, false},
                    CasDistraction{"x.com", {"twitter.com"}, true},
                    CasDistraction{"x.com", {" https://Twitter.com/home "}, true},
                    CasDistraction{"gaming.youtube.com", {"youtube.com"}, true},
                    CasDistraction{"notyoutube.com", {"youtube.com"}, false},
                    CasDistraction{"youtube.com", {"", " , "}, false},
                    CasDistraction{"reddit.com", {}, false}));

TEST(Reunion, HotesDeVisio) {
  EXPECT_TRUE(est_site_de_reunion("meet.google.com"));
  EXPECT_TRUE(est_site_de_reunion("us02web.zoom.us"));
  EXPECT_TRUE(est_site_de_reunion("Teams.Microsoft.com"));
  EXPECT_FALSE(est_site_de_reunion("google.com"));
  EXPECT_FALSE(est_site_de_reunion("notzoom.us"));
  EXPECT_FALSE(est_site_de_reunion(std::nullopt));
}

std::vector<std::string> sites_retires(const std::vector<std::string>& liste) {
  Morceaux morceaux(SITES_DISTRAYANTS_PAR_DEFAUT);
  std::set<std::string> donnes;
  std::vector<std::string> r;
  while (auto s = prochain_site_retire(morceaux, liste, donnes)) r.push_back(*s);
  return r;
}

TEST(SitesRetires, ListeVideDonneChaqueDomaineUneFois) {
  EXPECT_EQ(sites_retires({}),
            (std::vector<std::string>{"x.com", "tiktok.com", "instagram.com", "facebook.com", "threads.net",
                                      "snapchat.com", "youtube.com", "reddit.com", "twitch.tv", "netflix.com",
                                      "kick.com", "primevideo.com"}));
}

TEST(SitesRetires, CeuxQueLaListeCouvreNeSontPasDonnes) {
  EXPECT_EQ(sites_retires({"twitter.com", "tiktok.com", "instagram.com", "facebook.com", "threads.net",
                           "snapchat.com", "reddit.com", "twitch.tv", "netflix.com", "kick.com",
                           "primevideo.com"}),
            (std::vector<std::string>{"youtube.com"}));
}

TEST(Famille, NomsWindowsEtLinux) {
  struct Cas {
    std::string chemin;
    FamilleNavigateur famille;
  };
  for (const auto& c : std::vector<Cas>{{"C:\\Program Files\\Google\\Chrome\\chrome.exe", FamilleNavigateur::chromium},
                                         {"/usr/lib/chromium/chromium", FamilleNavigateur::chromium},
                                         {"C:\\x\\SigmaOS.exe", FamilleNavigateur::chromium},
                                         {"/usr/lib/firefox-esr/firefox-esr", FamilleNavigateur::firefox},
                                         {"/usr/lib/librewolf/librewolf", FamilleNavigateur::firefox},
                                         {"/usr/bin/msedgewebview2", FamilleNavigateur::aucune},
                                         {"/usr/bin/gedit", FamilleNavigateur::aucune}})
    EXPECT_EQ(famille_navigateur(c.chemin), c.famille) << c.chemin;
}

}  // namespace
}  // namespace kavro
