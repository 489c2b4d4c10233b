/*
 * Finds an icon for an application name and returns it as a data URL in a JSON reply. The lookup
 * tries the file kept in the icon folder, then the icon read from the program itself, then the
 * site icon of a known web app, and ends in null. An icon read from a program is packed as an ICO
 * file and written to the folder, so that the next request can stop at the first step. The
 * registered commands share one constant context, kept alive by their closures.
 */
#include "windows/icones_apps.h"

#include <algorithm>
#include <array>
#include <utility>

#include "state/ecriture.h"
#include "state/empreinte.h"

namespace kavro {
namespace fs = std::filesystem;
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 34> DOMAINES_D_APPS{{
    {"Google Sheets", "sheets.google.com"},
    {"Gmail", "mail.google.com"},
    {"Google Meet", "meet.google.com"},
    {"Google Docs", "docs.google.com"},
    {"Google Agenda", "calendar.google.com"},
    {"Google Calendar", "calendar.google.com"},
    {"GoHighLevel", "gohighlevel.com"},
    {"Close", "close.com"},
    {"Calendly", "calendly.com"},
    {"Aircall", "aircall.io"},
    {"Stripe", "stripe.com"},
    {"Shopify", "shopify.com"},
    {"Canva", "canva.com"},
    {"Notion", "notion.so"},
    {"Linear", "linear.app"},
    {"Slack", "slack.com"},
    {"Figma", "figma.com"},
    {"Zoom", "zoom.us"},
    {"ChatGPT", "chatgpt.com"},
    {"Claude", "claude.ai"},
    {"HubSpot", "hubspot.com"},
    {"Loom", "loom.com"},
    {"Airtable", "airtable.com"},
    {"Trello", "trello.com"},
    {"Asana", "asana.com"},
    {"ClickUp", "clickup.com"},
    {"Pipedrive", "pipedrive.com"},
    {"LinkedIn", "linkedin.com"},
    {"WhatsApp", "web.whatsapp.com"},
    {"YouTube", "youtube.com"},
    {"Reddit", "reddit.com"},
    {"Instagram", "instagram.com"},
    {"TikTok", "tiktok.com"},
    {"Facebook", "facebook.com"},
}};

constexpr uint32_t taille_icone_max_app = 256;

// Low byte first whatever the machine's own order, as the ICO format requires: 0x0102 gives 02 01.
void ecrire16(std::string& o, uint16_t v) {
  o += static_cast<char>(v & 0xFF);
  o += static_cast<char>(v >> 8);
}

void ecrire32(std::string& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Bytes that are not a known image have no data URL, and the whole reply is then null.
Json reponse(const std::optional<std::string>& adresse, bool site) {
  if (!adresse) return nullptr;
  return Json{{"adresse", *adresse}, {"site", site}};
}

// The program's icon as ICO bytes, or nothing (no icon, or a size out of 1…256).
std::optional<std::string> extraire(const std::shared_ptr<IconesApps>& icones, const AppVue& app) {
  if (!icones) return std::nullopt;
  auto image = icones->icone(app.entree, app.chemin);
  if (!image) return std::nullopt;
  const auto l = image->largeur, h = image->hauteur;
  if (l < 1 || l > taille_icone_max_app || h < 1 || h > taille_icone_max_app) return std::nullopt;
  // The buffer must match the dimensions exactly, since icone_d_app writes headers from the
  // dimensions but copies the buffer whole.
  if (image->pixels.size() != size_t(l) * h * 4) return std::nullopt;
  // An icon with no transparency at all is opaque.
  bool sans_alpha = true;
  for (size_t i = 3; i < image->pixels.size() && sans_alpha; i += 4) sans_alpha = image->pixels[i] == 0;
  if (sans_alpha)
    for (size_t i = 3; i < image->pixels.size(); i += 4) image->pixels[i] = 255;
  return icone_d_app(l, h, image->pixels);
}

}  // namespace

std::optional<std::string_view> domaine_d_app(std::string_view nom) {
  // The match is exact and case-sensitive: "gmail" finds nothing. The returned view points into
  // the constant table and stays valid.
  auto it = std::ranges::find(DOMAINES_D_APPS, nom, &std::pair<std::string_view, std::string_view>::first);
  if (it == DOMAINES_D_APPS.end()) return std::nullopt;
  return it->second;
}

std::string fichier_icone_app(std::string_view nom) {
  std::string cle = nom_de_fichier(nom);
  const bool parlante = std::ranges::any_of(cle, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
  // "_" never appears in a cache key: a hashed name cannot meet a real one.
  if (!parlante) cle = "_" + sha256_hex(nom).substr(0, 32);
  // Prefix and extension keep these files apart from the .icone and .aucune files of the same
  // folder.
  return "app-" + cle + ".ico";
}

std::string icone_d_app(uint32_t largeur, uint32_t hauteur, std::span<const uint8_t> pixels) {
  // The mask has one bit per pixel, with rows padded to 32 bits: a width of 48 gives 79 / 32 * 4 =
  // 8 bytes per row, so 384 bytes for 48 rows.
  const uint32_t masque = hauteur * ((largeur + 31) / 32 * 4);
  const auto octets_pixels = static_cast<uint32_t>(pixels.size());
  std::string o;
  // 62 is the 6-byte file header, the 16-byte directory entry and the 40-byte bitmap header.
  o.reserve(62 + pixels.size() + masque);
  ecrire16(o, 0);
  ecrire16(o, 1);
  ecrire16(o, 1);
  // A side of 256 does not fit in one byte; the format writes it as 0.
  o += static_cast<char>(largeur < 256 ? largeur : 0);
  o += static_cast<char>(hauteur < 256 ? hauteur : 0);
  o += '\0';
  o += '\0';
  ecrire16(o, 1);
  ecrire16(o, 32);
  ecrire32(o, 40 + octets_pixels + masque);
  ecrire32(o, 22);
  ecrire32(o, 40);
  ecrire32(o, largeur);
  // The bitmap header counts the colour rows and the mask rows together, hence twice the height.
  ecrire32(o, hauteur * 2);
  ecrire16(o, 1);
  ecrire16(o, 32);
  o.append(24, '\0');
  o.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
  // An all-zero mask hides no pixel and leaves transparency to the alpha channel.
  o.append(masque, '\0');
  return o;
}

Json icone_app(const ContexteIconesApps& contexte, const std::string& nom) {
  const fs::path fichier = contexte.sites.dossier / fichier_icone_app(nom);
  auto vue = contexte.app_vue ? contexte.app_vue(nom) : std::nullopt;
  if (auto octets = lire_fichier_entier(fichier, taille_icone_max)) return reponse(url_de_donnees(*octets), false);
  if (vue) {
    if (auto ico = extraire(contexte.icones, *vue)) {
      // Through a temporary file: a reader never sees half an icon, kept for ever.
      (void)ecrire_atomiquement(fichier, *ico);
      // The reply uses the bytes in memory, so it does not depend on the write having succeeded.
      return reponse(url_de_donnees(*ico), false);
    }
  }
  if (auto domaine = domaine_d_app(nom)) return reponse(icone_de_site(contexte.sites, *domaine), true);
  return nullptr;
}

void enregistrer_commandes_icones(Repartiteur& r, ContexteIconesApps contexte) {
  auto c = std::make_shared<const ContexteIconesApps>(std::move(contexte));
  // A missing "nom" becomes an empty name, which holds no dot and so gives null.
  r.enregistrer("icone_site", [c](const Json& args) -> Reponse { return icone_site(c->sites, args.value("nom", "")); });
  r.enregistrer("icone_app", [c](const Json& args) -> Reponse { return icone_app(*c, args.value("nom", "")); });
}

}  // namespace kavro
