#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kavro {

// Environment variables this process sets for a while only: each one that the
// user has not set already, until `retablir` (or the end of the object), after
// which the environment is as it was and the programs started later inherit it.
// Set them before other threads run; removing them later moves only what was set
// after them, so readers on other threads still find every other variable.
class VariablesPassageres {
 public:
  VariablesPassageres(std::initializer_list<std::pair<const char*, const char*>> variables);
  ~VariablesPassageres();
  VariablesPassageres(const VariablesPassageres&) = delete;
  VariablesPassageres& operator=(const VariablesPassageres&) = delete;

  void retablir();

 private:
  std::vector<std::string> posees_;
};

}  // namespace kavro
