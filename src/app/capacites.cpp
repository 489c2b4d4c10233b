/*
 * Decides whether a page may call a built-in shell operation, using two constant tables: the
 * granted family-and-name pairs and the window label patterns. operation_permise checks the page's
 * origin, then the pair, then the label, and refuses at the first failure; labels go through the
 * recursive matcher correspond_motif. Nothing here changes at run time, so the answer depends on
 * the arguments alone and needs no lock.
 */
#include "app/capacites.h"

#include <algorithm>

namespace kavro {
namespace {

// Family and name count together: `close` is listed under `resources` and `window`, yet `app` with
// `close` is refused. Rows carry no label of their own, so adding one opens the operation to every
// window matching `motifs`.
constexpr OperationAccordee accordees[] = {
    {"app", "bundle_type"}, {"app", "identifier"}, {"app", "name"},
    {"app", "register_listener"}, {"app", "remove_listener"},
    {"app", "supports_multiple_windows"}, {"app", "version"}, {"app", "shell_version"},

    {"event", "emit"}, {"event", "emit_to"}, {"event", "listen"}, {"event", "unlisten"},

    {"image", "from_bytes"}, {"image", "from_path"}, {"image", "new"}, {"image", "rgba"},
    {"image", "size"},

    {"menu", "append"}, {"menu", "create_default"}, {"menu", "get"}, {"menu", "insert"},
    {"menu", "is_checked"}, {"menu", "is_enabled"}, {"menu", "items"}, {"menu", "new"},
    {"menu", "popup"}, {"menu", "prepend"}, {"menu", "remove"}, {"menu", "remove_at"},
    {"menu", "set_accelerator"}, {"menu", "set_as_app_menu"},
    {"menu", "set_as_help_menu_for_nsapp"}, {"menu", "set_as_window_menu"},
    {"menu", "set_as_windows_menu_for_nsapp"}, {"menu", "set_checked"},
    {"menu", "set_enabled"}, {"menu", "set_icon"}, {"menu", "set_text"}, {"menu", "text"},

    {"path", "basename"}, {"path", "dirname"}, {"path", "extname"}, {"path", "is_absolute"},
    {"path", "join"}, {"path", "normalize"}, {"path", "resolve"},
    {"path", "resolve_directory"},

    {"resources", "close"},

    {"tray", "get_by_id"}, {"tray", "new"}, {"tray", "remove_by_id"}, {"tray", "set_icon"},
    {"tray", "set_icon_as_template"}, {"tray", "set_icon_with_as_template"},
    {"tray", "set_menu"}, {"tray", "set_show_menu_on_left_click"},
    {"tray", "set_temp_dir_path"}, {"tray", "set_title"}, {"tray", "set_tooltip"},
    {"tray", "set_visible"},

    {"webview", "get_all_webviews"}, {"webview", "internal_toggle_devtools"},
    {"webview", "webview_position"}, {"webview", "webview_size"},

    // Window queries.
    {"window", "activity_name"}, {"window", "available_monitors"},
    {"window", "current_monitor"}, {"window", "cursor_position"},
    {"window", "get_all_windows"}, {"window", "inner_position"}, {"window", "inner_size"},
    {"window", "internal_toggle_maximize"}, {"window", "is_always_on_top"},
    {"window", "is_closable"}, {"window", "is_decorated"}, {"window", "is_enabled"},
    {"window", "is_focused"}, {"window", "is_fullscreen"}, {"window", "is_maximizable"},
    {"window", "is_maximized"}, {"window", "is_minimizable"}, {"window", "is_minimized"},
    {"window", "is_resizable"}, {"window", "is_visible"}, {"window", "monitor_from_point"},
    {"window", "outer_position"}, {"window", "outer_size"}, {"window", "primary_monitor"},
    {"window", "scale_factor"}, {"window", "scene_identifier"}, {"window", "theme"},
    {"window", "title"},
    // Window actions: the only operations that change a window.
    {"window", "close"}, {"window", "hide"}, {"window", "minimize"}, {"window", "set_focus"},
    {"window", "set_size"}, {"window", "show"}, {"window", "start_dragging"},
    {"window", "toggle_maximize"},
};

// `rouge-*` accepts `rouge-1` and the bare `rouge-`, but not `rouge`. A window whose label fits
// none of these patterns gets no shell operation at all.
constexpr std::string_view motifs[] = {"barre", "menu", "principale", "rouge-*"};

}  // namespace

std::span<const OperationAccordee> operations_accordees() { return accordees; }
std::span<const std::string_view> motifs_fenetres() { return motifs; }

// Pattern and label must run out together, so `menu` refuses `menu2`. Characters compare exactly,
// case included.
bool correspond_motif(std::string_view motif, std::string_view etiquette) {
  if (motif.empty()) return etiquette.empty();
  // Tries every suffix of the label, from the whole down to the empty one. The `<=` matters:
  // without the empty suffix a trailing star would never match.
  if (motif.front() == '*') {
    for (std::size_t i = 0; i <= etiquette.size(); ++i)
      if (correspond_motif(motif.substr(1), etiquette.substr(i))) return true;
    return false;
  }
  // The emptiness test comes first because front() on an empty label is undefined.
  return !etiquette.empty() && motif.front() == etiquette.front() &&
         correspond_motif(motif.substr(1), etiquette.substr(1));
}

bool operation_permise(std::string_view famille, std::string_view nom, std::string_view etiquette,
                       bool page_locale) {
  // A page from elsewhere is refused even for a granted operation in a known window.
  if (!page_locale) return false;
  bool accordee = std::any_of(std::begin(accordees), std::end(accordees), [&](const auto& o) {
    return o.famille == famille && o.nom == nom;
  });
  return accordee && std::any_of(std::begin(motifs), std::end(motifs), [&](std::string_view m) {
           return correspond_motif(m, etiquette);
         });
}

}  // namespace kavro
