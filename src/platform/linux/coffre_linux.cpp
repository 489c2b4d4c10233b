// The session token in the desktop's Secret Service (libsecret). Whether there is
// one is asked of the session bus first: libsecret would otherwise try to start a
// service that no desktop file provides, and a start-up read would wait for it.
// Without a secret service nothing is ever written to a plain file.
#include <libsecret/secret.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "platform/coffre.h"
#include "platform/linux/bus_session.h"

namespace kavro {

namespace {

const SecretSchema* schema_kavro() {
  static const SecretSchema schema = {
      "app.kavro.Session",
      SECRET_SCHEMA_NONE,
      {{"nom", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
  };
  return &schema;
}

std::string texte_erreur(GError* erreur, const char* defaut) {
  std::string texte = erreur && erreur->message ? erreur->message : defaut;
  if (erreur) g_error_free(erreur);
  return texte;
}

class CoffreLinux : public Coffre {
 public:
  bool disponible() override {
    GDBusConnection* bus = bus_session();
    if (!bus) return false;
    const bool joignable = nom_joignable(bus, "org.freedesktop.secrets");
    g_object_unref(bus);
    return joignable;
  }
  std::optional<std::string> lire(std::string_view nom) override {
    {
      std::unique_lock garde(verrou_);
      if (prelu_.valid() && nom_prelu_ == nom) {
        auto reponse = std::move(prelu_);
        garde.unlock();
        return reponse.get();
      }
    }
    return lire_maintenant(std::string(nom));
  }
  void prelire(std::string_view nom) override {
    std::lock_guard garde(verrou_);
    nom_prelu_ = nom;
    prelu_ = std::async(std::launch::async, [this, n = std::string(nom)] { return lire_maintenant(n); });
  }

  Resultat<void> ecrire(std::string_view nom, std::string_view secret) override {
    oublier_prelu(nom);
    if (!disponible()) return std::unexpected(std::string("No secret service on this desktop"));
    std::string n(nom), s(secret);
    GError* erreur = nullptr;
    gboolean ok = secret_password_store_sync(schema_kavro(), SECRET_COLLECTION_DEFAULT, "Kavro", s.c_str(),
                                             nullptr, &erreur, "nom", n.c_str(), nullptr);
    if (!ok) return std::unexpected(texte_erreur(erreur, "The secret service refused to keep the session"));
    return {};
  }
  Resultat<void> effacer(std::string_view nom) override {
    oublier_prelu(nom);
    if (!disponible()) return {};  // no store keeps anything
    std::string n(nom);
    GError* erreur = nullptr;
    secret_password_clear_sync(schema_kavro(), nullptr, &erreur, "nom", n.c_str(), nullptr);
    if (erreur) return std::unexpected(texte_erreur(erreur, "secret service"));
    return {};
  }

 private:
  // A write or a delete makes an answer read ahead stale: the next read asks again.
  void oublier_prelu(std::string_view nom) {
    std::future<std::optional<std::string>> perime;
    {
      std::lock_guard garde(verrou_);
      if (prelu_.valid() && nom_prelu_ == nom) perime = std::move(prelu_);
    }
  }

  std::optional<std::string> lire_maintenant(const std::string& n) {
    if (!disponible()) return std::nullopt;
    GError* erreur = nullptr;
    gchar* secret = secret_password_lookup_sync(schema_kavro(), nullptr, &erreur, "nom", n.c_str(), nullptr);
    if (erreur) g_error_free(erreur);
    if (!secret) return std::nullopt;
    std::string copie(secret);
    secret_password_free(secret);
    if (!g_utf8_validate(copie.data(), static_cast<gssize>(copie.size()), nullptr)) return std::nullopt;
    return copie;
  }

  std::mutex verrou_;
  std::string nom_prelu_;
  std::future<std::optional<std::string>> prelu_;
};

}  // namespace

std::unique_ptr<Coffre> creer_coffre_linux() { return std::make_unique<CoffreLinux>(); }

}  // namespace kavro
