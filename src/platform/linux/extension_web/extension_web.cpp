// Loaded by WebKit into every web process Kavro starts (the folder is set on the web
// context in coquille_gtk.cpp): the pages' process gets the same allocator tuning as ours.
#include <webkit2/webkit-web-extension.h>

#include "platform/linux/allocateur_interface.h"

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension*) {
  kavro::espacer_le_recycleur_webkit();
}
