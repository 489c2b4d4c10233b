#pragma once
// What the per-second loop reads from the sensors before each step, as plain values.
#include <optional>
#include <string>
#include <vector>

#include "engine/applications.h"
#include "engine/capteurs.h"
#include "engine/navigateur.h"

namespace kavro {

struct Lectures {
  // The foreground application; none when it could not be read ("Unknown").
  std::optional<AppDevant> app;
  // The foreground browser's site, present only when a browser was asked.
  std::optional<SiteLu> site;
  double inactif_souris = 0;   // seconds without mouse input
  double inactif_clavier = 0;  // seconds without keyboard input
  bool micro_ou_camera = false;
  std::vector<std::string> apps_micro;  // apps using the microphone
  CompteursEntrees entrees;             // taken (and reset) from the sensors
};

}  // namespace kavro
