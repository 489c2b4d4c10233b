#pragma once

namespace kavro {

// The web processes that draw our pages inherit our environment, read when each starts:
// everything they need from it is set here, once, before GTK starts and before any
// other thread does. A value the user set stays theirs.
//
// JavaScript runs without its JIT compilers. Our pages are small and react to one
// status a second; the compiled code and the memory reserved for it held a third of
// the web process's own memory after the screens had been looked through, and did
// not lower the CPU at rest. The UI process's JavaScript, which reads the pages'
// replies, follows the same setting.
//
// The pages play their sounds and videos through GStreamer. Without a sound server
// or card, OpenAL's sink (tried after the Pulse and ALSA ones) writes ALSA's errors
// straight to standard error: it is ranked out, adding to any GST_PLUGIN_FEATURE_RANK
// the user set. WebKit's GL video sink, which our pages drawn without GL have no use
// for, warns when its plugin is missing and fails an assertion when it is there: it
// is turned off.
void preparer_environnement_des_pages();

}  // namespace kavro
