#pragma once
// Whether a server answers at all. After a request got no answer from an
// origin (no connection, or none in its time limit), the next requests to it
// fail at once with that same failure instead of each waiting its own time
// limit; one request at a time, no oftener than `pause`, still goes through
// to see whether it answers again, and so may a forced probe. The first
// answer of any kind (a refusal too) ends it; a request sent before that
// answer and failing after it does not bring the state back.
#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace kavro {

using InstantJoignable = std::chrono::steady_clock::time_point;

// How a request to an origin ended.
enum class IssueRequete {
  repondu,      // the server answered (any status)
  sans_reponse, // nothing came back: no connection, no name, no reply in time
  autre,        // anything else (the reply was cut, memory…): says nothing of the origin
};

struct PassageRequete {
  bool envoyer = true;  // false: fail at once with `erreur`
  bool sonde = false;   // sent while the origin does not answer: it is the one probe
  std::string erreur;   // the last failure to reach the origin
  InstantJoignable debut{};
};

// What a request's outcome changed.
enum class ChangementJoignable { aucune, perdu, revenu };

class Joignabilite {
 public:
  explicit Joignabilite(std::chrono::milliseconds pause = std::chrono::seconds(10)) : pause_(pause) {}

  // Before a request. `forcee` passes in any case (the owner's own probe).
  PassageRequete admettre(const std::string& origine, InstantJoignable maintenant, bool forcee = false);
  // After it, with the passage `admettre` gave. `erreur` is the failure's text.
  ChangementJoignable noter(const std::string& origine, const PassageRequete& passage, IssueRequete issue, const std::string& erreur,
                InstantJoignable maintenant);
  bool joignable(const std::string& origine) const;

 private:
  struct Etat {
    bool perdu = false;
    int sondes = 0;  // probes in flight
    InstantJoignable derniere{};
    InstantJoignable revenu{};  // the last answer that ended the state
    std::string erreur;
  };
  std::chrono::milliseconds pause_;
  mutable std::mutex verrou_;
  std::map<std::string, Etat, std::less<>> etats_;
};

}  // namespace kavro
