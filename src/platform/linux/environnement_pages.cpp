/*
 * Sets defaults for WebKit and GStreamer; the GStreamer rank list is extended rather than kept as
 * it was.
 */
#include "platform/linux/environnement_pages.h"

#include <glib.h>

#include <cstring>
#include <string>

namespace kavro {

namespace {

void javascript_sans_jit() { g_setenv("JSC_useJIT", "false", FALSE); }

void gstreamer_sans_alsa_ni_gl() {
  g_setenv("WEBKIT_GST_DISABLE_GL_SINK", "1", FALSE);
  constexpr const char* sans_openal = "openalsink:NONE";
  const char* rangs = g_getenv("GST_PLUGIN_FEATURE_RANK");
  if (!rangs || !*rangs) {
    g_setenv("GST_PLUGIN_FEATURE_RANK", sans_openal, TRUE);
    return;
  }
  // A rank the user gave openalsink wins; otherwise "alsasink:NONE" becomes
  // "alsasink:NONE,openalsink:NONE".
  if (std::strstr(rangs, "openalsink")) return;
  g_setenv("GST_PLUGIN_FEATURE_RANK", (std::string(rangs) + "," + sans_openal).c_str(), TRUE);
}

}  // namespace

void preparer_environnement_des_pages() {
  javascript_sans_jit();
  gstreamer_sans_alsa_ni_gl();
}

}  // namespace kavro
