#pragma once
// HTTP(S) GETs below a base URL, for the bundle updater. Integrity comes from the signed
// manifest, not from the transport.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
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

// Ends the requests that watch it, from any thread: a running request fails at once, a new one
// does not start.
class HttpCancel {
public:
  void Cancel();
  bool Cancelled() const { return cancelled_.load(); }
  // Waits until no watched request runs, stopping again any that had not yet reached the network.
  void WaitIdle();

  // For HttpGet: `stop` interrupts the request while it runs.
  std::uint64_t Watch(std::function<void()> stop);
  void Unwatch(std::uint64_t id);

private:
  std::atomic<bool> cancelled_{false};
  std::mutex mutex_;
  std::condition_variable idle_;
  std::map<std::uint64_t, std::function<void()>> running_;
  std::uint64_t next_ = 0;
};

struct HttpGetLimits {
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  std::uint64_t maxBytes = 0;  // the body may not be longer; 0 = no body allowed
  int connectTimeoutSeconds = 5;
  int readTimeoutSeconds = 20;
  // The whole request, however slowly the bytes come, ends by this time (read on `clock`).
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  Clock clock{};  // the steady clock when empty
  HttpCancel* cancel = nullptr;
};

// Streams the body of base + name into `sink` (return false from it to abort). Fails on a
// non-200 status, a transport error, or a body longer than limits.maxBytes.
bool HttpGet(const HttpBase& base, std::string_view name, const HttpGetLimits& limits,
             const std::function<bool(const char*, std::size_t)>& sink, std::string* error);

std::optional<std::string> HttpGetText(const HttpBase& base, std::string_view name, const HttpGetLimits& limits,
                                       std::string* error);

}  // namespace engine
