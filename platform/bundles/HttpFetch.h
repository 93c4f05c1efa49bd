#pragma once
// HTTP(S) GETs below a base URL, for the bundle updater. Integrity comes from the signed
// manifest, not from the transport.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct HttpBase {
  std::string origin;      // "http://host:port" or "https://host:port"
  std::string pathPrefix;  // "/.../Bundles/"
};

// Accepts "http[s]://host[:port]/path/" only; `error` says why anything else is refused.
std::optional<HttpBase> ParseHttpBase(std::string_view url, std::string* error = nullptr);

struct HttpGetLimits {
  std::uint64_t maxBytes = 0;  // the body may not be longer; 0 = no body allowed
  int connectTimeoutSeconds = 5;
  int readTimeoutSeconds = 20;
};

// Streams the body of base + name into `sink` (return false from it to abort). Fails on a
// non-200 status, a transport error, or a body longer than limits.maxBytes.
bool HttpGet(const HttpBase& base, std::string_view name, const HttpGetLimits& limits,
             const std::function<bool(const char*, std::size_t)>& sink, std::string* error);

std::optional<std::string> HttpGetText(const HttpBase& base, std::string_view name, const HttpGetLimits& limits,
                                       std::string* error);

}  // namespace engine
