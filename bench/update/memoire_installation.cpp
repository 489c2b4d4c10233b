// Peak memory of this process while it installs an update whose archive is
// about 100 MB (incompressible data beside the program), downloaded from a
// local server in another process, hashed, unpacked, checked and switched to.
//
// Usage: build/bench/update/memoire_installation [size of the data in MiB, 100 by default]
#include <archive.h>
#include <archive_entry.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "platform/fake/executeur_factice.h"
#include "server/serveur_factice.h"
#include "platform/fake/horloge_factice.h"
#include "state/coeur.h"
#include "state/empreinte.h"
#include "state/texte.h"
#include "update/etat_maj.h"
#include "update/installation_maj.h"
#include "update/signature.h"
#include "update/telechargement.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace kavro;

namespace {

long champ_statut_ko(const char* nom) {
  std::ifstream f("/proc/self/status");
  std::string ligne;
  while (std::getline(f, ligne))
    if (ligne.rfind(nom, 0) == 0) return std::atol(ligne.c_str() + std::strlen(nom));
  return -1;
}

const std::string programme = "#!/bin/sh\nif [ \"$1\" = --version ]; then echo 1.24.0; exit 0; fi\nexit 0\n";

// The archive written as it is made, in 1 MiB pieces.
void ecrire_archive(const fs::path& chemin, size_t mio) {
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  archive_write_set_filter_option(a, "gzip", "compression-level", "1");
  archive_write_set_format_pax_restricted(a);
  archive_write_open_filename(a, chemin.c_str());
  auto entree = [&](const char* nom, unsigned mode, la_int64_t taille) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, nom);
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, mode);
    archive_entry_set_size(e, taille);
    archive_write_header(a, e);
    archive_entry_free(e);
  };
  entree("bin/kavro", 0755, la_int64_t(programme.size()));
  archive_write_data(a, programme.data(), programme.size());
  entree("share/donnees.bin", 0644, la_int64_t(mio) << 20);
  std::mt19937_64 hasard(42);
  std::string morceau(1 << 20, '\0');
  for (size_t i = 0; i < mio; ++i) {
    for (size_t k = 0; k < morceau.size(); k += 8) {
      uint64_t v = hasard();
      std::memcpy(morceau.data() + k, &v, 8);
    }
    archive_write_data(a, morceau.data(), morceau.size());
  }
  archive_write_close(a);
  archive_write_free(a);
}

std::string sha256_fichier(const fs::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  Sha256 h;
  std::string tampon(1 << 20, '\0');
  while (f.read(tampon.data(), std::streamsize(tampon.size())) || f.gcount() > 0)
    h.ajouter(std::string_view(tampon.data(), size_t(f.gcount())));
  return h.hex();
}

std::string signer(std::string_view message, std::string& publique) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> cle(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                         EVP_PKEY_free);
  unsigned char pub[32];
  size_t n = sizeof pub;
  EVP_PKEY_get_raw_public_key(cle.get(), pub, &n);
  publique = encoder_base64(std::string_view(reinterpret_cast<char*>(pub), n));
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, cle.get());
  unsigned char signature[64];
  size_t taille = sizeof signature;
  EVP_DigestSign(ctx.get(), signature, &taille, reinterpret_cast<const unsigned char*>(message.data()), message.size());
  return encoder_base64(std::string_view(reinterpret_cast<char*>(signature), taille));
}

bool repond(int port) {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const size_t mio = argc > 1 ? size_t(std::atol(argv[1])) : 100;
  std::string modele = (fs::temp_directory_path() / "kavro-memoire-XXXXXX").string();
  const fs::path dossier = ::mkdtemp(modele.data());
  const fs::path racine = dossier / "installation", publie = dossier / "publie";
  fs::create_directories(racine / "versions/1.23.1/bin");
  fs::create_directories(publie);
  std::ofstream(racine / "versions/1.23.1/bin/kavro") << "#!/bin/sh\necho 1.23.1\n";
  fs::permissions(racine / "versions/1.23.1/bin/kavro", fs::perms(0755));
  fs::create_directory_symlink("versions/1.23.1", racine / "current");

  const fs::path archive = publie / std::string(nom_archive_maj);
  ecrire_archive(archive, mio);
  const std::string sha = sha256_fichier(archive);
  std::string publique;
  Manifeste m{.version = "1.24.0", .sha256 = sha};
  m.signature = signer(message_signe(m.version, sha), publique);
  std::ofstream(publie / "version-linux") << manifeste_en_json(m).dump();

  // The server in another process, so that its memory is not counted here.
  const std::string libre = test::adresse_fermee();  // a free loopback port
  const std::string port_texte = libre.substr(libre.rfind(':') + 1), repertoire = publie.string();
  const int port = std::atoi(port_texte.c_str());
  const char* commande[] = {"python3", "-m", "http.server", "--bind", "127.0.0.1", "--directory",
                            repertoire.c_str(), port_texte.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t serveur = 0;
  if (posix_spawnp(&serveur, "python3", &actions, nullptr, const_cast<char**>(commande), environ) != 0) return 1;
  for (int i = 0; i < 500 && !repond(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));

  Reglages reglages;
  reglages.serverUrl = "http://127.0.0.1:" + port_texte;
  auto horloge = std::make_shared<HorlogeFactice>();
  ExecuteurFactice executeur;
  auto coeur = std::make_shared<Coeur>(dossier / "donnees", reglages, "", horloge);
  ContexteMaj contexte;
  contexte.coeur = coeur;
  contexte.horloge = horloge.get();
  contexte.executeur = &executeur;
  contexte.cles = {publique};
  contexte.executable = fs::canonical(racine / "versions/1.23.1/bin/kavro");

  const long avant = champ_statut_ko("VmRSS:");
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  const long pic_remis = champ_statut_ko("VmHWM:");
  const auto debut = std::chrono::steady_clock::now();
  auto issue = installer_mise_a_jour(contexte, m, false);
  const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  const long pic = champ_statut_ko("VmHWM:");

  ::kill(serveur, SIGTERM);
  ::waitpid(serveur, nullptr, 0);
  const auto taille = fs::file_size(archive);
  std::error_code ec;
  fs::remove_all(dossier, ec);
  if (!issue) {
    std::fprintf(stderr, "install failed: %s\n", issue.error().ligne().c_str());
    return 1;
  }
  std::printf("archive %.1f MB (%zu MiB of data): installed in %.2f s\n", double(taille) / 1e6, mio, secondes);
  std::printf("resident memory before %ld KiB (peak reset to %ld KiB), peak during the install %ld KiB (+%ld KiB)\n",
              avant, pic_remis, pic, pic - avant);
  return 0;
}
