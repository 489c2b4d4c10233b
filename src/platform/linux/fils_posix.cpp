#include "platform/linux/fils_posix.h"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <limits.h>
#include <memory>

#include "platform/fatal.h"

namespace kavro {
namespace {

struct Depart {
  std::string nom;
  std::function<void()> corps;
};

void* executer(void* brut) {
  std::unique_ptr<Depart> depart(static_cast<Depart*>(brut));
  pthread_setname_np(pthread_self(), depart->nom.substr(0, 15).c_str());
  nommer_fil_courant(depart->nom);
  try {
    depart->corps();
  } catch (const ErreurFatale&) {
    throw;
  } catch (const std::exception& e) {
    fatal(e.what());
  }
  return nullptr;
}

}  // namespace

bool FilsPosix::demarrer(std::string nom, std::size_t pile, std::function<void()> corps) {
  pthread_attr_t attributs;
  if (pthread_attr_init(&attributs) != 0) return false;
  pthread_attr_setdetachstate(&attributs, PTHREAD_CREATE_DETACHED);
  bool pret = pthread_attr_setstacksize(&attributs, std::max<std::size_t>(pile, PTHREAD_STACK_MIN)) == 0;
  auto* depart = new Depart{std::move(nom), std::move(corps)};
  pthread_t fil;
  pret = pret && pthread_create(&fil, &attributs, executer, depart) == 0;
  pthread_attr_destroy(&attributs);
  if (!pret) delete depart;
  return pret;
}

}  // namespace kavro
