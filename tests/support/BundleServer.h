#pragma once
// A real HTTP server on loopback serving a signed bundle set below "/Bundles/", for tests.
#include "platform/bundles/BundleCrypto.h"
#include "platform/bundles/BundleManifest.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

class BundleServer {
public:
  BundleServer() {
    server_.Get("/Bundles/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::string name = req.matches[1];
      std::lock_guard lock(mutex_);
      ++requests_[name];
      bool isManifest = name == engine::kManifestFileName || name == engine::kSignatureFileName;
      auto it = files_.find(name);
      if (it == files_.end() || (failBundles_ && !isManifest)) {
        res.status = it == files_.end() ? 404 : 500;
        return;
      }
      if (auto pause = trickles_.find(name); pause != trickles_.end()) {
        // One byte per pause, until all is sent, the client goes away or the server stops.
        res.set_chunked_content_provider(
            "application/octet-stream",
            [this, name, bytes = it->second, pause = pause->second](std::size_t offset, httplib::DataSink& sink) {
              if (offset >= bytes.size()) {
                std::lock_guard done(mutex_);
                trickleFinished_[name] = true;
                sink.done();
                return true;
              }
              if (stopping_) return false;
              std::this_thread::sleep_for(pause);
              return sink.write(bytes.data() + offset, 1);
            });
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~BundleServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/Bundles/"; }

  // Publishes files with a manifest of `version` signed by `secretKey`; `edit` may change the
  // manifest before it is signed.
  template <typename Edit>
  engine::BundleManifest Publish(const std::map<std::string, std::string>& files, std::uint64_t version,
                                 const std::string& secretKey, Edit edit) {
    engine::BundleManifest m;
    m.version = version;
    for (const auto& [name, bytes] : files) m.files.push_back({name, bytes.size(), engine::Sha256Hex(bytes)});
    edit(m);
    std::string text = m.ToJson();
    std::lock_guard lock(mutex_);
    files_ = files;
    files_[engine::kManifestFileName] = text;
    files_[engine::kSignatureFileName] = engine::SignDetached(text, secretKey).value();
    return m;
  }
  engine::BundleManifest Publish(const std::map<std::string, std::string>& files, std::uint64_t version,
                                 const std::string& secretKey) {
    return Publish(files, version, secretKey, [](engine::BundleManifest&) {});
  }
  // Serves a raw manifest text and signature (for names the builder would never write).
  void PublishRaw(const std::string& manifest, const std::string& signature) {
    std::lock_guard lock(mutex_);
    files_[engine::kManifestFileName] = manifest;
    files_[engine::kSignatureFileName] = signature;
  }
  void SetFile(const std::string& name, const std::string& bytes) {
    std::lock_guard lock(mutex_);
    files_[name] = bytes;
  }
  void FailBundles(bool fail) {
    std::lock_guard lock(mutex_);
    failBundles_ = fail;
  }
  // Serves `name` one byte at a time, `pause` apart.
  void Trickle(const std::string& name, std::chrono::milliseconds pause) {
    std::lock_guard lock(mutex_);
    trickles_[name] = pause;
  }
  // Whether a trickled file was sent to its end.
  bool TrickleFinished(const std::string& name) {
    std::lock_guard lock(mutex_);
    return trickleFinished_[name];
  }
  int Requests(const std::string& name) {
    std::lock_guard lock(mutex_);
    return requests_[name];
  }

private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<std::string, int> requests_;
  bool failBundles_ = false;
  std::map<std::string, std::chrono::milliseconds> trickles_;
  std::map<std::string, bool> trickleFinished_;
  std::atomic<bool> stopping_{false};
};

// A fresh folder under the system temp folder, removed at the end.
class TempFolder {
public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("mf-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

private:
  std::filesystem::path path_;
};

// A loopback port with nothing listening on it (bound, then released).
class LoopbackPort {
public:
  LoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    port_ = Bind(fd);
    ::close(fd);  // never listened on
  }
  // Binds the socket to a free loopback port and gives the port.
  static int Bind(int fd) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
  }
  int Port() const { return port_; }

private:
  int port_ = 0;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testsupport
