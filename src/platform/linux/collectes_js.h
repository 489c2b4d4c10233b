#pragma once

namespace kavro {

// JavaScriptCore collects a page's garbage on a timer armed at each allocation: the less
// was allocated since the last collection, the later it fires, so that timed collections
// cost about 0.25 % of a core per MB allocated. At rest the bar's status each second
// allocates a little, enough for a young collection every ten to fifteen seconds in the
// web process, and each one wakes one marking thread per core, which spin until the few
// MB of heap are marked. Both timers (young and full collections) wait ten times longer:
// at rest, a collection every half minute or so. A busy page fills its young heap and is
// collected then, as before, and the memory after busy use is no higher (measured).
// Set in the environment the web process inherits, before WebKit starts; a value the user
// already set is kept. Called on the main thread before any window.
void espacer_les_collectes_js();

}  // namespace kavro
