/*
 * Runs HTTP GETs that stream into a caller's sink under a size cap, a deadline and a cancel flag
 * shared between threads. ParseHttpBase splits the base URL into an origin and a path prefix;
 * HttpGet appends a name to the prefix, escapes the path and sends the request on a client of its
 * own. While it runs, the request's stop callback is registered with the HttpCancel, so another
 * thread can interrupt it. A failure comes back as false with one reason in the error text, and
 * bytes the sink took before it stay with the caller.
 */
#include "platform/bundles/HttpFetch.h"

#include <httplib.h>

#include <algorithm>

namespace engine {
namespace {

// Works byte by byte, so a space becomes %20 and a two-byte UTF-8 character becomes two escapes.
// The percent sign is escaped too, so the input must not be escaped already; slashes pass, so a
// name may hold subfolders.
std::string PercentEncodePath(std::string_view path) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 15]);
    }
  }
  return out;
}

void SetError(std::string* error, std::string why) {
  if (error) *error = std::move(why);
}

}  // namespace

void HttpCancel::Cancel() {
  // The flag is set before the list is walked: a request that registers after the walk then finds
  // it set in its check after Watch.
  cancelled_.store(true);
  std::lock_guard lock(mutex_);
  // The callbacks run under the mutex, so Unwatch cannot return, nor the client be destroyed,
  // during a stop. A callback that called Watch or Unwatch would deadlock.
  for (auto& [id, stop] : running_) stop();
}

void HttpCancel::WaitIdle() {
  std::unique_lock lock(mutex_);
  // A request stopped before its socket was open would go on: stop it again until it is gone.
  while (!running_.empty()) {
    for (auto& [id, stop] : running_) stop();
    // Waiting releases the mutex, which lets Unwatch remove finished requests.
    idle_.wait_for(lock, std::chrono::milliseconds(20));
  }
}

std::uint64_t HttpCancel::Watch(std::function<void()> stop) {
  std::lock_guard lock(mutex_);
  running_.emplace(++next_, std::move(stop));
  return next_;
}

void HttpCancel::Unwatch(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  running_.erase(id);
  if (running_.empty()) idle_.notify_all();
}

std::optional<HttpBase> ParseHttpBase(std::string_view url, std::string* error) {
  std::string_view scheme;
  for (std::string_view s : {"http://", "https://"}) {
    if (url.substr(0, s.size()) == s) scheme = s;
  }
  if (scheme.empty()) {
    SetError(error, "the bundle URL must start with http:// or https://");
    return std::nullopt;
  }
  std::string_view rest = url.substr(scheme.size());
  std::size_t slash = rest.find('/');
  std::string_view hostPort = rest.substr(0, slash);
  if (hostPort.empty() || hostPort.find_first_of("@?# ") != std::string_view::npos) {
    SetError(error, "the bundle URL has no valid host");
    return std::nullopt;
  }
  // With host:8080/a after the scheme, the origin keeps host:8080 and the prefix becomes /a/; with
  // no slash at all the prefix is a single slash.
  std::string path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  if (path.find_first_of("?#") != std::string::npos) {
    SetError(error, "the bundle URL may not carry a query");
    return std::nullopt;
  }
  if (path.back() != '/') path.push_back('/');
  return HttpBase{std::string(scheme) + std::string(hostPort), path};
}

bool HttpGet(const HttpBase& base, std::string_view name, const HttpGetLimits& limits,
             const std::function<bool(const char*, std::size_t)>& sink, std::string* error) {
  using Clock = std::chrono::steady_clock;
  auto now = [&] { return limits.clock ? limits.clock() : Clock::now(); };
  auto late = [&] { return limits.deadline != Clock::time_point::max() && now() >= limits.deadline; };
  auto cancelled = [&] { return limits.cancel && limits.cancel->Cancelled(); };
  if (cancelled()) {
    SetError(error, std::string(name) + ": cancelled");
    return false;
  }
  if (late()) {
    SetError(error, std::string(name) + ": not received in the time allowed");
    return false;
  }
  httplib::Client client(base.origin);
  // No single wait may outlast the deadline either.
  auto connectTimeout = std::chrono::microseconds(std::chrono::seconds(limits.connectTimeoutSeconds));
  auto readTimeout = std::chrono::microseconds(std::chrono::seconds(limits.readTimeoutSeconds));
  if (limits.deadline != Clock::time_point::max()) {
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(limits.deadline - now());
    // Time may have run out since the check above; the floor of 1 ms keeps the timeouts positive.
    // With 3 s left, waits of 5 s and 20 s both shrink to 3 s.
    left = std::max(left, std::chrono::microseconds(1000));
    connectTimeout = std::min(connectTimeout, left);
    readTimeout = std::min(readTimeout, left);
  }
  client.set_connection_timeout(connectTimeout);
  client.set_read_timeout(readTimeout);
  // A redirect is not followed; it fails below as a status other than 200.
  client.set_follow_location(false);
  std::string path = PercentEncodePath(base.pathPrefix + std::string(name));
  int status = 0;
  std::uint64_t received = 0;
  bool tooLong = false;
  bool sinkRefused = false;
  bool timedOut = false;
  bool stopped = false;
  // The callback refers to the local client, so Unwatch has to run before this function returns.
  std::uint64_t watch = limits.cancel ? limits.cancel->Watch([&client] { client.stop(); }) : 0;
  // Between the check above and the watch, a cancel may have come.
  stopped = cancelled();
  httplib::Result result{nullptr, httplib::Error::Canceled};
  if (!stopped) {
    result = client.Get(
        path,
        [&](const httplib::Response& response) {
          status = response.status;
          // Refusing here keeps the body of an error page out of the sink.
          return status == 200;
        },
        [&](const char* data, std::size_t size) {
          if (cancelled()) {
            stopped = true;
            return false;
          }
          if (late()) {
            timedOut = true;
            return false;
          }
          received += size;
          // Counted before the sink sees the data: with a cap of 100 and 90 received, a chunk of
          // 20 is dropped whole and the sink keeps 90. A body of exactly 100 passes.
          if (received > limits.maxBytes) {
            tooLong = true;
            return false;
          }
          if (!sink(data, size)) {
            sinkRefused = true;
            return false;
          }
          return true;
        });
  }
  if (limits.cancel) limits.cancel->Unwatch(watch);
  // The reasons noted in the callbacks are tested first, because an abort from a callback also
  // leaves a failed result with a less telling error. A cancel that arrives after the last byte
  // still fails the request.
  if (stopped || cancelled()) {
    SetError(error, std::string(name) + ": cancelled");
    return false;
  }
  // A body that completed just past the deadline is accepted; a transport failure past it, such as
  // a shortened read wait running out, counts as a timeout.
  if (timedOut || (!result && late())) {
    SetError(error, std::string(name) + ": not received in the time allowed");
    return false;
  }
  if (tooLong) {
    SetError(error, std::string(name) + ": longer than the expected " + std::to_string(limits.maxBytes) + " bytes");
    return false;
  }
  if (sinkRefused) {
    SetError(error, std::string(name) + ": could not be stored");
    return false;
  }
  // Status stays 0 when no response arrived, which leaves the transport error to the next test.
  if (status != 0 && status != 200) {
    SetError(error, std::string(name) + ": HTTP status " + std::to_string(status));
    return false;
  }
  if (!result) {
    SetError(error, std::string(name) + ": " + httplib::to_string(result.error()));
    return false;
  }
  return true;
}

std::optional<std::string> HttpGetText(const HttpBase& base, std::string_view name, const HttpGetLimits& limits,
                                       std::string* error) {
  // Grows to at most limits.maxBytes; a partial body is dropped on failure.
  std::string body;
  bool ok = HttpGet(
      base, name, limits,
      [&](const char* data, std::size_t size) {
        body.append(data, size);
        return true;
      },
      error);
  if (!ok) return std::nullopt;
  return body;
}

}  // namespace engine
