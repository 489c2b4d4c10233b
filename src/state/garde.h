#pragma once
// A value with its own mutex: the only way to reach the value is under the lock.
#include <mutex>
#include <utility>

namespace kavro {

template <typename T>
class Garde {
 public:
  Garde() = default;
  explicit Garde(T valeur) : valeur_(std::move(valeur)) {}
  Garde(const Garde&) = delete;
  Garde& operator=(const Garde&) = delete;

  // A full copy taken under the lock.
  T copie() const {
    std::lock_guard verrou(mutex_);
    return valeur_;
  }
  // Replaces the value under the lock.
  void remplacer(T valeur) const {
    std::lock_guard verrou(mutex_);
    valeur_ = std::move(valeur);
  }
  // Runs fn(value&) with the lock held and returns what fn returns (return a copy,
  // never a reference into the value: it would outlive the lock).
  template <typename F>
  decltype(auto) avec(F&& fn) const {
    std::lock_guard verrou(mutex_);
    return std::forward<F>(fn)(valeur_);
  }
  // For callers that must hold the lock across several steps (the counter link).
  std::mutex& mutex() const { return mutex_; }
  T& sous_verrou() const { return valeur_; }  // only while mutex() is held

 private:
  mutable std::mutex mutex_;
  mutable T valeur_{};
};

}  // namespace kavro
