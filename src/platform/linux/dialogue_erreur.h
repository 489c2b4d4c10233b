#pragma once
// An error the user must see before Kavro ends, when no window of its own exists yet.
#include <string>

namespace kavro {

// Shows a modal GTK message window until it is closed, with one button labelled
// `bouton` (GTK's own label would follow the system's language, not Kavro's).
// Without a display it does nothing: standard error has said it already.
void montrer_erreur_bloquante(int& argc, char**& argv, const std::string& titre, const std::string& texte,
                              const std::string& bouton);

}  // namespace kavro
