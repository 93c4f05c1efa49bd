/*
 * Runs the remote log client against real loopback sockets and a headless engine. Lines queued
 * with AddMsg leave the queue up to ten per frame, while a worker connects and receives on its own
 * time, so its effects are awaited with WaitFor instead of being asserted at once. The remote
 * address is static state: each test sets it before the component is created, and a test that set
 * a real one clears it at the end.
 */
#include "foundation/TcpClient.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/BundleServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// A developer machine on loopback: accepts one connection, greets, collects what arrives.
class LoopbackListener {
public:
  LoopbackListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    port_ = testsupport::LoopbackPort::Bind(fd_);
    ::listen(fd_, 1);
  }
  ~LoopbackListener() {
    // peer_ stays -1 until a connection has been accepted, so a listener nobody reached closes
    // only its own socket.
    if (peer_ >= 0) ::close(peer_);
    ::close(fd_);
  }
  int Port() const { return port_; }
  bool Accept(const std::string& greeting) {
    pollfd p{fd_, POLLIN, 0};
    // The wait ends after 5 seconds, so a client that never connects fails the test instead of
    // blocking it in accept.
    if (::poll(&p, 1, 5000) <= 0) return false;
    peer_ = ::accept(fd_, nullptr, nullptr);
    ::send(peer_, greeting.data(), greeting.size(), MSG_NOSIGNAL);
    return peer_ >= 0;
  }
  // Reads until `size` bytes in all have arrived (or a bounded wait ran out).
  std::string ReadUntil(std::size_t size) {
    // 200 waits of at most 25 ms give about 5 seconds. received_ is kept between calls, so size
    // counts from the start of the connection: 30 for the first ten lines, then 75 for all 25.
    for (int i = 0; i < 200 && received_.size() < size; ++i) {
      pollfd p{peer_, POLLIN, 0};
      if (::poll(&p, 1, 25) > 0) {
        char buf[4096];
        ssize_t n = ::recv(peer_, buf, sizeof buf, 0);
        // 0 means the client closed the connection and a negative value is an error; either way
        // the caller gets what had arrived.
        if (n <= 0) break;
        received_.append(buf, static_cast<std::size_t>(n));
      }
    }
    return received_;
  }

private:
  int fd_ = -1, peer_ = -1, port_ = 0;
  std::string received_;
};

int UnusedPort() { return testsupport::LoopbackPort().Port(); }

template <typename Pred>
bool WaitFor(Pred pred) {
  // Gives up after about 5 seconds. The condition is evaluated again for the result, so it must
  // give the same answer when asked twice.
  for (int i = 0; i < 1000 && !pred(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return pred();
}

// The component on an object of a headless engine, stepped frame by frame.
struct Placed {
  // Members are initialised in declaration order, and client is created from engine, so engine has
  // to stay first.
  engine::Engine engine;
  TcpClient* client = engine.CreateNode("RemoteLog")->AddComponent<TcpClient>();
  Placed() { engine.Step(0.02f); }  // Start runs in the first frame
  void Frame() { engine.Step(0.02f); }
};

}  // namespace

TEST(TcpClientTest, DisabledWithoutAnAddress) {
  engine::LogCapture log;
  TcpClient::SetRemoteAddress("");
  Placed placed;
  TcpClient& client = *placed.client;
  client.AddMsg("kept");
  placed.Frame();
  EXPECT_FALSE(client.WorkerRunning());
  EXPECT_EQ(client.PendingCount(), 1u);  // no socket was ever made: lines stay queued
  EXPECT_FALSE(log.Contains("ready to connect"));
}

TEST(TcpClientTest, NothingListeningEndsTheWorkerAndDropsLinesTenPerFrame) {
  engine::LogCapture log;
  TcpClient::SetRemoteAddress("127.0.0.1:" + std::to_string(UnusedPort()));
  Placed placed;
  TcpClient& client = *placed.client;
  // The worker has to be over before lines are queued; from then on each frame discards ten, so 15
  // lines leave 5 and then 0.
  ASSERT_TRUE(WaitFor([&] { return !client.WorkerRunning(); }));
  EXPECT_TRUE(log.Contains("ready to connect"));
  EXPECT_TRUE(log.Contains("Connection refused"));
  for (int i = 0; i < 15; ++i) client.AddMsg("line " + std::to_string(i));
  placed.Frame();
  EXPECT_EQ(client.PendingCount(), 5u);
  placed.Frame();
  EXPECT_EQ(client.PendingCount(), 0u);
  placed.engine.Quit();
  EXPECT_TRUE(log.Contains("diconnect"));
  TcpClient::SetRemoteAddress("");
}

TEST(TcpClientTest, SendsTenLinesPerFrameAsAsciiAndPrintsWhatArrives) {
  engine::LogCapture log;
  LoopbackListener machine;
  TcpClient::SetRemoteAddress("127.0.0.1:" + std::to_string(machine.Port()));
  Placed placed;
  TcpClient& client = *placed.client;
  // The three bytes after the space are one UTF-8 character. Incoming text is decoded byte by byte
  // as ASCII, so they show up as three question marks.
  ASSERT_TRUE(machine.Accept("hello \xE4\xBD\xA0"));
  // The worker stores the text before it logs it: wait for both.
  ASSERT_TRUE(WaitFor([&] {
    return client.IsConnected() && client.LastReceived() == "hello ???" && log.Contains("hello ???");
  }));

  std::string expected;
  for (int i = 0; i < 25; ++i) {
    // The % 10 keeps the number to one digit, so a line is exactly 3 bytes and ten lines make the
    // 30 bytes read below.
    client.AddMsg("L" + std::to_string(i % 10) + ";");
    expected += "L" + std::to_string(i % 10) + ";";
  }
  placed.Frame();
  EXPECT_EQ(client.PendingCount(), 15u);
  EXPECT_EQ(machine.ReadUntil(30), expected.substr(0, 30));
  placed.Frame();
  placed.Frame();
  EXPECT_EQ(client.PendingCount(), 0u);
  EXPECT_EQ(machine.ReadUntil(75), expected);

  client.AddMsg("价格 ok é \xF0\x9F\x98\x80!");
  placed.Frame();
  EXPECT_EQ(machine.ReadUntil(75 + 11), expected + "?? ok ? ??" "!");
  placed.engine.Quit();
  EXPECT_FALSE(client.WorkerRunning());
  TcpClient::SetRemoteAddress("");
}
