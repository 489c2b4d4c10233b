/*
 * Sets the variables that are absent from the environment and remembers their names, so that
 * `retablir` unsets those alone.
 */
#include "platform/linux/variables_passageres.h"

#include <cstdlib>

namespace kavro {

VariablesPassageres::VariablesPassageres(std::initializer_list<std::pair<const char*, const char*>> variables) {
  for (auto [nom, valeur] : variables)
    if (!std::getenv(nom) && ::setenv(nom, valeur, 0) == 0) posees_.emplace_back(nom);
}

VariablesPassageres::~VariablesPassageres() { retablir(); }

void VariablesPassageres::retablir() {
  for (const auto& nom : posees_) ::unsetenv(nom.c_str());
  // Makes a second call, such as the destructor's, do nothing.
  posees_.clear();
}

}  // namespace kavro
