#pragma once
// Desktop notifications ("toasts"): a title line, an optional body line, optional
// buttons. A click on the body gives the launch value, a button its argument.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace kavro {

struct ActionAnnonce {
  std::string etiquette;  // the button label
  std::string argument;   // what the callback receives
  bool operator==(const ActionAnnonce&) const = default;
};

struct DescriptionAnnonce {
  std::string lancement;            // launch value, given back on a body click
  std::vector<std::string> lignes;  // one or two text lines (title, body)
  std::vector<ActionAnnonce> actions;
  bool operator==(const DescriptionAnnonce&) const = default;
};

// Called once per activation with the launch value or the button's argument
// (the empty text when the activation carried none).
using RappelAnnonce = std::function<void(const std::string& arguments)>;

class Notifications {
 public:
  virtual ~Notifications() = default;
  // True when the desktop can show Kavro's notifications with their buttons.
  virtual bool permises() = 0;
  // Shows one notification; the error text when it could not be shown.
  virtual Resultat<void> montrer(const DescriptionAnnonce& annonce, RappelAnnonce rappel) = 0;
};

// The desktop form (libnotify on the GLib main loop), built in platform/linux only.
std::unique_ptr<Notifications> creer_notifications_linux();

// "&" first, then "<", ">", double and single quote.
inline std::string echapper_xml(std::string_view texte) {
  std::string r;
  r.reserve(texte.size());
  for (char c : texte) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&apos;"; break;
      default: r += c;
    }
  }
  return r;
}

// The toast's XML form: <toast launch><visual><binding template="ToastGeneric">
// <text>..</text></binding></visual><actions><action .../></actions></toast>.
inline std::string xml_annonce(const DescriptionAnnonce& a) {
  std::string x = "<toast launch=\"" + echapper_xml(a.lancement) + "\"><visual><binding template=\"ToastGeneric\">";
  for (const auto& l : a.lignes) x += "<text>" + echapper_xml(l) + "</text>";
  x += "</binding></visual>";
  if (!a.actions.empty()) {
    x += "<actions>";
    for (const auto& b : a.actions)
      x += "<action content=\"" + echapper_xml(b.etiquette) + "\" arguments=\"" + echapper_xml(b.argument) +
           "\" activationType=\"foreground\"/>";
    x += "</actions>";
  }
  return x + "</toast>";
}

}  // namespace kavro
