#pragma once
// The developer remote log: connects by TCP to a developer machine (port 5566 unless the address
// names one), prints what it receives and sends queued lines, ten per frame. The address is a
// setting, empty by default, and nothing in the game places this component.
#include "platform/core/Component.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TcpClient : public engine::Component {
public:
  static constexpr int DefaultPort = 5566;
  static constexpr int LinesPerFrame = 10;

  // "host" or "host:port"; empty disables the component.
  static void SetRemoteAddress(std::string address);
  static std::string RemoteAddress();

  TcpClient() = default;
  ~TcpClient() override;
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  void AddMsg(std::string content);

  // For inspection.
  std::size_t PendingCount() const { return cacheContent.size(); }
  bool IsConnected() const { return connected_.load(); }
  bool WorkerRunning() const { return workerRunning_.load(); }
  std::string LastReceived() const;

  // Non-ASCII characters become '?', one per UTF-16 unit, as an ASCII encoder does.
  static std::string ToAscii(const std::string& text);

protected:
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;

private:
  bool SocketConnet();
  void SocketReceive();
  void Received(const char* data, std::size_t size);
  void Stop();

  std::string host_;
  int port_ = DefaultPort;
  std::vector<std::string> cacheContent;
  std::thread connectThread;

  mutable std::mutex socketMutex_;  // guards serverSocket against replacement while sending
  int serverSocket = -1;
  std::atomic<bool> socketMade_{false};
  std::atomic<bool> connected_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> workerRunning_{false};
  bool started_ = false;

  mutable std::mutex recvMutex_;
  std::string recvStr;
  int recvLen = 0;
  std::string sendData = std::string(1024, '\0');
};
