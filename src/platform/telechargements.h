#pragma once
// Files our own pages download (a blob: address of our own origin, such as the
// account export). The shell takes them instead of dropping them, asks the core
// where each one goes, writes it there and says how it ended.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/types.h"

namespace kavro {

struct Telechargement {
  std::string etiquette;    // the window whose page started it
  std::string adresse;      // what the page downloads
  std::string nom_propose;  // the file name the page asked for
};

class Telechargements {
 public:
  virtual ~Telechargements() = default;
  // The file to write: it exists, empty, made by `destination` itself, so no
  // other file is ever overwritten. An error drops the download.
  using Destination = std::function<Resultat<std::filesystem::path>(const Telechargement&)>;
  // Once for each download that got a file: written, or why not.
  using Fin = std::function<void(const Telechargement&, const std::filesystem::path&, Resultat<void>)>;
  // Main thread. Until it is called, every download is dropped.
  virtual void brancher(Destination destination, Fin fin) = 0;
};

}  // namespace kavro
