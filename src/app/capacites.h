#pragma once
// Which built-in shell operations (window, event, tray… operations, not the
// program's own commands) a page may call, and from which windows.
#include <span>
#include <string_view>

namespace kavro {

struct OperationAccordee {
  std::string_view famille;  // "app", "event", "image", "menu", "path", "resources",
                             // "tray", "webview", "window"
  std::string_view nom;
};

// The whole grant, every entry callable from the same window patterns.
std::span<const OperationAccordee> operations_accordees();
std::span<const std::string_view> motifs_fenetres();  // "barre", "menu", "principale", "rouge-*"

// A glob over a window label: "*" matches any run of characters.
bool correspond_motif(std::string_view motif, std::string_view etiquette);

// True when the operation is granted, the label matches a pattern and the page
// is served by the program itself.
bool operation_permise(std::string_view famille, std::string_view nom, std::string_view etiquette,
                       bool page_locale);

}  // namespace kavro
