#include "platform/linux/collectes_js.h"

#include <glib.h>

namespace kavro {

namespace {

// JavaScriptCore's defaults: 0.0025 (young) and 0.0003125 (full), in cores per MB allocated.
constexpr const char* part_jeunes = "JSC_percentCPUPerMBForEdenTimer";
constexpr const char* part_completes = "JSC_percentCPUPerMBForFullTimer";
constexpr const char* part_jeunes_kavro = "0.00025";
constexpr const char* part_completes_kavro = "0.00003125";

}  // namespace

void espacer_les_collectes_js() {
  g_setenv(part_jeunes, part_jeunes_kavro, FALSE);
  g_setenv(part_completes, part_completes_kavro, FALSE);
}

}  // namespace kavro
