#pragma once
// The update archive brought to disk: streamed into a fresh private folder in
// the installation root while it is hashed, with a size limit, and kept while
// the update waits so that a later attempt does not download it again.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "server/client_http.h"

namespace kavro {

inline constexpr std::string_view nom_archive_maj = "Kavro-Linux-x86_64.tar.gz";

struct ArchiveTelechargee {
  std::filesystem::path dossier;  // <root>/kavro-update-<uuid>, mode 0700
  std::filesystem::path fichier;  // the archive inside it
  std::string sha256;
};

// The download URL: `base` trimmed, without trailing "/", + "/" + the archive's
// name; or the manifest's `url` when it is an absolute URL of the same scheme,
// host and port as `base` without user or password. The query pair
// "release" = `sha256` is appended. The error is the URL parser's text.
Resultat<std::string> url_telechargement(std::string_view base, const std::optional<std::string>& url_manifeste,
                                         std::string_view sha256);

// Downloads `url` into a new folder of `racine`. The text of a failure: the
// HTTP client's, the server's ("could not serve"), the size limit's, the file
// system's, or "could not be verified" when the SHA-256 differs. Nothing is
// left on disk after a failure.
Resultat<ArchiveTelechargee> telecharger_archive(ClientHttp& client, const std::string& url,
                                                 const std::filesystem::path& racine, std::string_view sha256,
                                                 uint64_t taille_max, std::chrono::milliseconds delai);

// True when the archive is still on disk with that SHA-256 (hashed again).
bool archive_intacte(const ArchiveTelechargee& archive);

// The text of a download whose SHA-256 differs, translated.
std::string texte_telechargement_non_verifie();

}  // namespace kavro
