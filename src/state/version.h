#pragma once
// The running program's version ("1.23.1"): the project's VERSION in CMake,
// the only place it is written. Each program target is linked with one
// definition of it (see kavro_version in CMakeLists.txt).
#include <string_view>

namespace kavro {

std::string_view version_kavro();

}  // namespace kavro
