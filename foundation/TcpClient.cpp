/*
 * Sends queued text lines to a remote machine over TCP and logs what comes back. Lines wait in
 * cacheContent until Update sends them, while a worker thread begun by Start connects, receives
 * and reconnects. The two sides share serverSocket, which is replaced, sent on and closed under
 * socketMutex_, and a few atomic flags. Stop raises stopping_, wakes the worker and joins it
 * before closing the socket.
 */
#include "foundation/TcpClient.h"

#include "foundation/SharedSetting.h"
#include "platform/core/Log.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

SharedSetting<std::string>& Address() {
  static SharedSetting<std::string> address;
  return address;
}

// Blocking connect that still notices a stop request.
bool ConnectInterruptibly(int fd, const sockaddr_in& address, const std::atomic<bool>& stopping, std::string& error) {
  // Non-blocking only while connecting, so the wait can be cut into 100 ms polls that check for a
  // stop. Success restores the old flags, because the receive loop needs a recv that blocks.
  int flags = fcntl(fd, F_GETFL, 0);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  if (rc != 0 && errno != EINPROGRESS) {
    error = std::strerror(errno);
    return false;
  }
  while (rc != 0) {
    if (stopping.load()) {
      error = "interrupted";
      return false;
    }
    pollfd p{fd, POLLOUT, 0};
    int ready = ::poll(&p, 1, 100);
    if (ready < 0 && errno != EINTR) {
      error = std::strerror(errno);
      return false;
    }
    if (ready > 0) {
      int soError = 0;
      socklen_t len = sizeof soError;
      // Writable means only that the attempt has ended; SO_ERROR tells whether it succeeded (0) or
      // why it failed.
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
      if (soError != 0) {
        error = std::strerror(soError);
        return false;
      }
      rc = 0;
    }
  }
  fcntl(fd, F_SETFL, flags);
  return true;
}

}  // namespace

void TcpClient::SetRemoteAddress(std::string address) { Address().Set(std::move(address)); }

std::string TcpClient::RemoteAddress() { return Address().Get(); }

TcpClient::~TcpClient() { Stop(); }

std::string TcpClient::ToAscii(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // The lead byte gives the length of the UTF-8 sequence: 0xE5 starts three bytes and yields one
    // '?', 0xF0 starts four and yields two.
    std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    out.append(len == 4 ? 2 : 1, '?');  // outside the basic plane: a surrogate pair
    i += len;
  }
  return out;
}

void TcpClient::AddMsg(std::string content) { cacheContent.push_back(std::move(content)); }

std::string TcpClient::LastReceived() const {
  std::lock_guard lock(recvMutex_);
  return recvStr;
}

void TcpClient::Start() {
  cacheContent.clear();  // lines added before the start are dropped
  std::string address = RemoteAddress();
  if (address.empty()) return;  // disabled
  std::size_t colon = address.rfind(':');
  // Without a colon substr takes the whole text and port_ keeps its value; "host:7000" splits into
  // "host" and 7000.
  host_ = address.substr(0, colon);
  if (colon != std::string::npos) {
    try {
      port_ = std::stoi(address.substr(colon + 1));
    } catch (const std::exception&) {
      engine::Log::Error("[TcpClient] bad remote-log address: " + address);
      return;
    }
  }
  started_ = true;
  workerRunning_ = true;
  connectThread = std::thread([this] { SocketReceive(); });
}

bool TcpClient::SocketConnet() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  {
    std::lock_guard lock(socketMutex_);
    // Closed and replaced under the lock, so Update cannot send on a descriptor that was just
    // closed.
    if (serverSocket >= 0) ::close(serverSocket);
    serverSocket = fd;
    connected_ = false;
  }
  socketMade_ = true;
  engine::Log::Info("ready to connect");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port_));
  std::string error;
  if (fd < 0) {
    error = std::strerror(errno);
  } else if (::inet_pton(AF_INET, host_.c_str(), &address.sin_addr) != 1) {
    error = "not an IPv4 address: " + host_;
  } else if (ConnectInterruptibly(fd, address, stopping_, error)) {
    connected_ = true;
  }
  if (!connected_) {
    engine::Log::Info(error);
    return false;
  }
  char recvData[1024];
  // Waits for the first data with connected_ already true, so Update can send meanwhile. If the
  // peer closed instead, this still returns true and the loop in SocketReceive reconnects.
  ssize_t n = ::recv(fd, recvData, sizeof recvData, 0);
  if (n > 0) Received(recvData, static_cast<std::size_t>(n));
  return true;
}

void TcpClient::Received(const char* data, std::size_t size) {
  // Bytes are decoded one by one, as an ASCII decoder does.
  std::string text(data, size);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  {
    std::lock_guard lock(recvMutex_);
    recvLen = static_cast<int>(size);
    recvStr = text;
  }
  engine::Log::Info(text);
}

void TcpClient::SocketReceive() {
  if (!SocketConnet()) {
    workerRunning_ = false;
    return;
  }
  // Ends on a stop request or on the first reconnect that fails.
  while (!stopping_.load()) {
    int fd;
    {
      std::lock_guard lock(socketMutex_);
      fd = serverSocket;
    }
    char recvData[1024];  // a new buffer for every receive
    ssize_t n = ::recv(fd, recvData, sizeof recvData, 0);
    if (stopping_.load()) break;
    if (n > 0) {
      Received(recvData, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The developer machine closed the connection (or it broke): connect again.
      if (!SocketConnet()) break;
    }
  }
  workerRunning_ = false;
}

void TcpClient::Update() {
  // Lines are kept until the first socket is made. After that up to ten leave the queue per frame,
  // sent or not: 25 lines take three frames.
  if (!socketMade_.load()) return;
  int count = 0;
  while (!cacheContent.empty() && count < LinesPerFrame) {
    std::string line = ToAscii(cacheContent.front());
    cacheContent.erase(cacheContent.begin());
    ++count;
    std::lock_guard lock(socketMutex_);
    if (!connected_.load() || serverSocket < 0) continue;  // dropped
    sendData = line;
    // MSG_NOSIGNAL turns a broken connection into an error return instead of a SIGPIPE, which
    // would end the process by default.
    if (::send(serverSocket, line.data(), line.size(), MSG_NOSIGNAL) < 0) connected_ = false;
  }
}

void TcpClient::Stop() {
  stopping_ = true;
  {
    std::lock_guard lock(socketMutex_);
    if (serverSocket >= 0) ::shutdown(serverSocket, SHUT_RDWR);  // wakes a blocking receive
  }
  // Joined without socketMutex_ held, since the worker takes that lock itself and would deadlock.
  // stopping_ was raised before the shutdown, so the woken worker leaves its loop instead of
  // reconnecting.
  if (connectThread.joinable()) connectThread.join();
  std::lock_guard lock(socketMutex_);
  if (serverSocket >= 0) ::close(serverSocket);
  serverSocket = -1;
  connected_ = false;
}

void TcpClient::OnApplicationQuit() {
  if (!started_) return;
  Stop();
  engine::Log::Info("diconnect");
}
