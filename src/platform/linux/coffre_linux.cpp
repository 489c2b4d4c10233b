// The session token in the desktop's Secret Service (libsecret). Whether there is
// one is asked of the session bus first: libsecret would otherwise try to start a
// service that no desktop file provides. Without a secret service nothing is ever
// written to a plain file.
//
// A keyring may also never answer (one started on a bus of its own that cannot
// ask for its password): every call therefore runs asynchronously on a thread of
// its own ("kavro-coffre") and is given up after 5 s. From then on the store
// counts as absent for the run, so the session lives in memory as without one.
#include <libsecret/secret.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/coffre.h"
#include "platform/fatal.h"
#include "platform/linux/bus_session.h"

namespace kavro {

namespace {

using Montre = std::chrono::steady_clock;
constexpr std::chrono::seconds delai_coffre{5};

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

bool service_joignable() {
  GDBusConnection* bus = bus_session();
  if (!bus) return false;
  const bool joignable = nom_joignable(bus, "org.freedesktop.secrets");
  g_object_unref(bus);
  return joignable;
}

// One answer awaited by a caller that gives up at its deadline, or as soon as the
// call is given up on the store's side; a late answer finds nobody and is dropped.
template <typename T>
class Reponse {
 public:
  void donner(T valeur) {
    std::lock_guard garde(verrou_);
    if (valeur_ || expiree_) return;
    valeur_ = std::move(valeur);
    arrivee_.notify_all();
  }
  void expirer() {
    std::lock_guard garde(verrou_);
    if (valeur_) return;
    expiree_ = true;
    arrivee_.notify_all();
  }
  // Nothing when the time ran out.
  std::optional<T> attendre(Montre::time_point limite) {
    std::unique_lock garde(verrou_);
    arrivee_.wait_until(garde, limite, [this] { return valeur_.has_value() || expiree_; });
    return valeur_;
  }

 private:
  std::mutex verrou_;
  std::condition_variable arrivee_;
  std::optional<T> valeur_;
  bool expiree_ = false;
};

// A libsecret call under way on the store's thread: when it outlasts the limit its
// caller hears that the time ran out, and it is cancelled.
template <typename T>
struct Appel {
  std::shared_ptr<Reponse<T>> reponse;
  GCancellable* annulation = g_cancellable_new();
  GSource* minuterie = nullptr;

  explicit Appel(std::shared_ptr<Reponse<T>> r) : reponse(std::move(r)) {
    minuterie = g_timeout_source_new(static_cast<guint>(std::chrono::milliseconds(delai_coffre).count()));
    g_source_set_callback(
        minuterie,
        [](gpointer donnees) {
          auto* appel = static_cast<Appel*>(donnees);
          appel->reponse->expirer();
          g_cancellable_cancel(appel->annulation);
          return gboolean(G_SOURCE_REMOVE);
        },
        this, nullptr);
    g_source_attach(minuterie, g_main_context_get_thread_default());
  }
  ~Appel() {
    g_source_destroy(minuterie);
    g_source_unref(minuterie);
    g_object_unref(annulation);
  }
  Appel(const Appel&) = delete;
  Appel& operator=(const Appel&) = delete;
};

using Lecture = std::optional<std::string>;
using Ecriture = Resultat<void>;

// The thread and its main context, shared with every call still under way.
struct Fil {
  GMainContext* contexte = g_main_context_new();
  GMainLoop* boucle = g_main_loop_new(contexte, FALSE);

  ~Fil() {
    g_main_loop_unref(boucle);
    g_main_context_unref(contexte);
  }
  // Runs `travail` on the store's thread.
  void confier(std::function<void()> travail) {
    auto* boite = new std::function<void()>(std::move(travail));
    g_main_context_invoke_full(
        contexte, G_PRIORITY_DEFAULT,
        [](gpointer donnees) {
          (*static_cast<std::function<void()>*>(donnees))();
          return G_SOURCE_REMOVE;
        },
        boite, [](gpointer donnees) { delete static_cast<std::function<void()>*>(donnees); });
  }
};

void lire_sur_le_fil(const std::string& nom, std::shared_ptr<Reponse<Lecture>> reponse) {
  if (!service_joignable()) return reponse->donner(std::nullopt);
  auto* appel = new Appel<Lecture>(std::move(reponse));
  secret_password_lookup(
      schema_kavro(), appel->annulation,
      [](GObject*, GAsyncResult* resultat, gpointer donnees) {
        std::unique_ptr<Appel<Lecture>> appel(static_cast<Appel<Lecture>*>(donnees));
        GError* erreur = nullptr;
        gchar* secret = secret_password_lookup_finish(resultat, &erreur);
        if (erreur) g_error_free(erreur);
        Lecture lu;
        if (secret && g_utf8_validate(secret, -1, nullptr)) lu = std::string(secret);
        if (secret) secret_password_free(secret);
        appel->reponse->donner(std::move(lu));
      },
      appel, "nom", nom.c_str(), nullptr);
}

void ecrire_sur_le_fil(const std::string& nom, const std::string& secret,
                       std::shared_ptr<Reponse<Ecriture>> reponse) {
  if (!service_joignable()) return reponse->donner(std::unexpected(std::string("No secret service on this desktop")));
  auto* appel = new Appel<Ecriture>(std::move(reponse));
  secret_password_store(
      schema_kavro(), SECRET_COLLECTION_DEFAULT, "Kavro", secret.c_str(), appel->annulation,
      [](GObject*, GAsyncResult* resultat, gpointer donnees) {
        std::unique_ptr<Appel<Ecriture>> appel(static_cast<Appel<Ecriture>*>(donnees));
        GError* erreur = nullptr;
        if (secret_password_store_finish(resultat, &erreur)) return appel->reponse->donner({});
        appel->reponse->donner(std::unexpected(texte_erreur(erreur, "The secret service refused to keep the session")));
      },
      appel, "nom", nom.c_str(), nullptr);
}

void effacer_sur_le_fil(const std::string& nom, std::shared_ptr<Reponse<Ecriture>> reponse) {
  if (!service_joignable()) return reponse->donner({});  // no store keeps anything
  auto* appel = new Appel<Ecriture>(std::move(reponse));
  secret_password_clear(
      schema_kavro(), appel->annulation,
      [](GObject*, GAsyncResult* resultat, gpointer donnees) {
        std::unique_ptr<Appel<Ecriture>> appel(static_cast<Appel<Ecriture>*>(donnees));
        GError* erreur = nullptr;
        secret_password_clear_finish(resultat, &erreur);
        if (erreur) return appel->reponse->donner(std::unexpected(texte_erreur(erreur, "secret service")));
        appel->reponse->donner({});
      },
      appel, "nom", nom.c_str(), nullptr);
}

class CoffreLinux : public Coffre {
 public:
  CoffreLinux() : fil_(std::make_shared<Fil>()) {
    std::thread([fil = fil_] {
      pthread_setname_np(pthread_self(), "kavro-coffre");
      nommer_fil_courant("kavro-coffre");
      g_main_context_push_thread_default(fil->contexte);
      g_main_loop_run(fil->boucle);
      g_main_context_pop_thread_default(fil->contexte);
    }).detach();
  }
  ~CoffreLinux() override { g_main_loop_quit(fil_->boucle); }

  bool disponible() override {
    if (muet_) return false;
    auto reponse = std::make_shared<Reponse<bool>>();
    fil_->confier([reponse] { reponse->donner(service_joignable()); });
    return attendre(*reponse, Montre::now() + delai_coffre).value_or(false);
  }

  std::optional<std::string> lire(std::string_view nom) override {
    std::shared_ptr<Reponse<Lecture>> reponse;
    auto limite = Montre::now() + delai_coffre;
    {
      std::lock_guard garde(verrou_);
      if (prelu_ && nom_prelu_ == nom) {
        reponse = std::move(prelu_);
        limite = limite_prelu_;
      }
    }
    if (!reponse) {
      if (muet_) return std::nullopt;
      reponse = demander_lecture(std::string(nom));
    }
    return attendre(*reponse, limite).value_or(std::nullopt);
  }

  void prelire(std::string_view nom) override {
    auto reponse = demander_lecture(std::string(nom));
    std::lock_guard garde(verrou_);
    nom_prelu_ = nom;
    prelu_ = std::move(reponse);
    limite_prelu_ = Montre::now() + delai_coffre;
  }

  Resultat<void> ecrire(std::string_view nom, std::string_view secret) override {
    oublier_prelu(nom);
    if (muet_) return std::unexpected(std::string(texte_muet));
    auto reponse = std::make_shared<Reponse<Ecriture>>();
    fil_->confier([reponse, n = std::string(nom), s = std::string(secret)] { ecrire_sur_le_fil(n, s, reponse); });
    return attendre(*reponse, Montre::now() + delai_coffre).value_or(std::unexpected(std::string(texte_muet)));
  }

  Resultat<void> effacer(std::string_view nom) override {
    oublier_prelu(nom);
    if (muet_) return {};  // a silent store is left alone for the rest of the run
    auto reponse = std::make_shared<Reponse<Ecriture>>();
    fil_->confier([reponse, n = std::string(nom)] { effacer_sur_le_fil(n, reponse); });
    return attendre(*reponse, Montre::now() + delai_coffre).value_or(std::unexpected(std::string(texte_muet)));
  }

 private:
  static constexpr std::string_view texte_muet = "The secret service did not answer";

  std::shared_ptr<Reponse<Lecture>> demander_lecture(std::string nom) {
    auto reponse = std::make_shared<Reponse<Lecture>>();
    if (muet_) {
      reponse->donner(std::nullopt);
      return reponse;
    }
    fil_->confier([reponse, nom = std::move(nom)] { lire_sur_le_fil(nom, reponse); });
    return reponse;
  }

  // An answer not there by the limit makes the store silent for the run.
  template <typename T>
  std::optional<T> attendre(Reponse<T>& reponse, Montre::time_point limite) {
    auto valeur = reponse.attendre(limite);
    if (!valeur) muet_ = true;
    return valeur;
  }

  // A write or a delete makes an answer read ahead stale: the next read asks again.
  void oublier_prelu(std::string_view nom) {
    std::lock_guard garde(verrou_);
    if (prelu_ && nom_prelu_ == nom) prelu_.reset();
  }

  std::shared_ptr<Fil> fil_;
  std::atomic<bool> muet_{false};
  std::mutex verrou_;
  std::string nom_prelu_;
  std::shared_ptr<Reponse<Lecture>> prelu_;
  Montre::time_point limite_prelu_;
};

}  // namespace

std::unique_ptr<Coffre> creer_coffre_linux() { return std::make_unique<CoffreLinux>(); }

}  // namespace kavro
