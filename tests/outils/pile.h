#pragma once
// Runs a call on a thread of a chosen stack size, as the program's own threads
// have: a reader that recurses on hostile input overflows there, whatever the
// test runner's own stack.
#include <pthread.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace kavro::essais {

template <typename F>
auto sur_une_pile(std::size_t taille, F&& appel) -> decltype(appel()) {
  using Resultat = decltype(appel());
  struct Travail {
    F& appel;
    std::optional<Resultat> resultat;
  } travail{appel, std::nullopt};
  pthread_attr_t attributs;
  pthread_attr_init(&attributs);
  pthread_attr_setstacksize(&attributs, taille);
  pthread_t fil;
  const int erreur = pthread_create(
      &fil, &attributs,
      [](void* t) -> void* {
        auto* w = static_cast<Travail*>(t);
        w->resultat.emplace(w->appel());
        return nullptr;
      },
      &travail);
  pthread_attr_destroy(&attributs);
  if (erreur != 0) throw std::runtime_error("a thread could not be started");
  pthread_join(fil, nullptr);
  return std::move(*travail.resultat);
}

}  // namespace kavro::essais
