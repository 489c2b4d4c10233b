#pragma once
// Redirects are followed here, one hop at a time, never by libcurl on its own:
// each target is checked before anything is sent to it. Plain http stays on
// this computer, and a request that carries a body (a password, a day) never
// leaves the origin it was sent to.
#include <curl/curl.h>

#include <functional>
#include <string>
#include <string_view>

namespace kavro {

inline constexpr int SAUTS_MAX = 10;

// Whether a request at `depuis` may go on to `vers` (an absolute URL):
// https anywhere, plain http only from plain http on loopback to loopback;
// with a body, only within the same scheme, host and port.
bool redirection_permise(std::string_view depuis, std::string_view vers, bool avec_corps);

// Performs the request set on `c` at `url` and follows the redirects that the
// rule allows (301, 302, 303, 307, 308 with a Location), at most SAUTS_MAX.
// A redirect that is not allowed is not followed: its reply is the answer.
// Before each further hop `preparer(url, autre_origine)` sets what depends on
// the target (headers: a session header does not go to another origin);
// it returns false when memory ran out. The body of a reply that is followed
// reaches the write function too: the caller drops it when a hop starts.
CURLcode executer_avec_redirections(CURL* c, const std::string& url, bool avec_corps,
                                    const std::function<bool(const std::string&, bool)>& preparer);

}  // namespace kavro
