#pragma once
#include <string_view>

namespace rt {

// Where a web request may be sent on by a redirect: https anywhere, plain http only to this
// machine (the tests' loopback server). Anything else would let a server move a request, with
// what it carries, into the clear or onto another kind of resource.
bool RedirectAllowed(std::string_view url);

// Redirects followed for one request at most.
inline constexpr int kMaxRedirects = 5;

}  // namespace rt
