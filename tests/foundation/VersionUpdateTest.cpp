// The update check behind the update screen, against a real bundle server on loopback.
#include "foundation/CodeHotfixManager.h"
#include "foundation/ResDownloader.h"
#include "foundation/VersionUpdateController.h"
#include "platform/bundles/AssetResolver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "support/BundleServer.h"
#include "views/VersionUpdate/UI_VersionUpdate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Kept by the fixture and not by the screen, because the controller owns the screen and may drop
// it before the test reads what was recorded.
struct ScreenLog {
  std::vector<int> pages;
  std::vector<int> images;
  float progress = -1;
  bool hidden = false, removed = false, destroyed = false;
  std::function<void()> ok, cancel;
};

class FakeScreen : public IVersionUpdateScreen {
public:
  explicit FakeScreen(ScreenLog& log) : log_(log) {}
  void SetProgress(float v) override { log_.progress = v; }
  void ShowTextImage(int n) override { log_.images.push_back(n); }
  void SelectPage(int p) override { log_.pages.push_back(p); }
  // The handlers are stored so that a test can answer for the player by calling screen.ok() or
  // screen.cancel().
  void SetChoiceHandlers(std::function<void()> ok, std::function<void()> cancel) override {
    log_.ok = std::move(ok);
    log_.cancel = std::move(cancel);
  }
  void Hide() override { log_.hidden = true; }
  void RemovePackage() override { log_.removed = true; }
  void Destroy() override { log_.destroyed = true; }

private:
  ScreenLog& log_;
};

// Only a.txt differs from the base files written in SetUp, so an update to this version downloads
// just the four bytes of "v1-a".
const std::map<std::string, std::string> kV1 = {{"Package/a.txt", "v1-a"}, {"Package/b.txt", "base-b"}};

class VersionUpdateTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The public half goes to the store and the secret half signs what the tests publish, so both
    // must come from the same pair.
    keys = engine::GenerateSigningKeyPair();
    testsupport::WriteFile(Base() / "Package/a.txt", "base-a");
    testsupport::WriteFile(Base() / "Package/b.txt", "base-b");
    store = std::make_shared<engine::BundleStore>(tmp.Path() / "data", Base(), keys.publicKeyHex);
    store->Open();
    engine::SetActiveBundleStore(store);
    ResDownloader::SetServerUrl(server.BaseUrl());
    CodeHotfixManager::SetAssetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
    // The factory, the chain and the active store are shared by the whole process. The lambdas
    // capture this fixture, so TearDown has to replace them before it is gone.
    VersionUpdateController::ScreenFactory() = [this]() -> std::unique_ptr<IVersionUpdateScreen> {
      return std::make_unique<FakeScreen>(screen);
    };
    StartupChain& chain = VersionUpdateController::Chain();
    // Preload and level loading are only recorded here. Nothing finishes by itself: the test
    // raises the two events and sets loadProgress.
    chain.StartPreload = [this] { ++preloads; };
    chain.StartLoadLevel = [this](const std::string& name) { levels.push_back(name); };
    chain.GetLoadProgress = [this] { return loadProgress; };
    chain.LastSceneName = [] { return std::string(); };
    chain.SubscribePreloadFinished = [this](std::function<void()> f) { return preloadFinished.Subscribe(f); };
    chain.UnsubscribePreloadFinished = [this](engine::SubscriptionId id) { preloadFinished.Unsubscribe(id); };
    chain.SubscribeLevelLoaded = [this](std::function<void()> f) { return levelLoaded.Subscribe(f); };
    chain.UnsubscribeLevelLoaded = [this](engine::SubscriptionId id) { levelLoaded.Unsubscribe(id); };
    engine.SetActiveScene(engine.CreateScene("SceneManager"));
  }
  void TearDown() override {
    // The controller goes first, while the chain and the store it was started with are still in
    // place. The reference is empty if a test has already destroyed it.
    if (controller) engine.DestroyImmediate(controller.Get());
    VersionUpdateController::Chain() = VersionUpdateController::GameChain();
    VersionUpdateController::ScreenFactory() = [] {
      return std::unique_ptr<IVersionUpdateScreen>(new VersionUpdateScreen(CodeHotfixManager::AssetRoot()));
    };
    engine::SetActiveBundleStore(nullptr);
    ResDownloader::SetServerUrl("");
  }
  std::filesystem::path Base() const { return tmp.Path() / "Assets"; }

  void Launch() {
    engine::Node* node = engine.CreateNode("versionUpdate");
    controller = node->AddComponent<VersionUpdateController>();
    controller->appdomain = std::make_shared<engine::ScriptDomain>();
    // A failed finish adds 100, so fini == 1 means exactly one finish, and a successful one.
    controller->OnFini.Subscribe([this](bool ok) { fini += ok ? 1 : 100; });
  }
  // Steps frames (with a little real time for the download threads) until the condition holds.
  template <typename Pred>
  bool RunUntil(Pred pred, int maxFrames = 3000) {
    // The condition is tested before each step, so one that already holds costs no frame. The
    // limit of 3000 frames is 60 s of game time and at least 3 s of real time.
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      engine.Step(0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Catches a condition that became true in the very last frame.
    return pred();
  }
  ResDownloader* Downloader() { return controller ? controller->resDownloader.Get() : nullptr; }
  int Completions() { return static_cast<int>(log.Count("下载更新完成")); }
  // After the check: the rest of the start-up chain runs once.
  void FinishStartUp() {
    // The preload starts only once the check is over, which makes it the sign to go on. A failed
    // ASSERT leaves just this method, and the calling test still runs its remaining checks.
    ASSERT_TRUE(RunUntil([&] { return preloads > 0; }));
    // The test plays the preload and the level loader: both events and full progress are needed
    // before the controller is expected to finish.
    preloadFinished.Raise();
    levelLoaded.Raise();
    loadProgress = 1;
    ASSERT_TRUE(RunUntil([&] { return fini > 0; }));
    // A few more frames give a wrongly repeated finish or preload time to show up in the counts
    // below.
    for (int i = 0; i < 5; ++i) engine.Step(0.02f);
    EXPECT_EQ(fini, 1);
    EXPECT_EQ(preloads, 1);
    EXPECT_EQ(levels, std::vector<std::string>{"shipin"});
    EXPECT_EQ(log.Count("LoadDlls 加载热更库完成"), 1u);
    EXPECT_TRUE(screen.hidden);
    EXPECT_TRUE(screen.removed);
    EXPECT_EQ(Completions(), 1);
  }

  // Members are destroyed in reverse order, so the engine goes before the store, the server and
  // the folder. The events and the screen log go even earlier, which is why TearDown destroys the
  // controller by hand.
  testsupport::TempFolder tmp;
  testsupport::BundleServer server;
  engine::SigningKeyPair keys;
  std::shared_ptr<engine::BundleStore> store;
  engine::LogCapture log;
  engine::Engine engine;
  engine::Ref<VersionUpdateController> controller;
  ScreenLog screen;
  engine::Event<> preloadFinished, levelLoaded;
  int preloads = 0, fini = 0;
  float loadProgress = 0;
  std::vector<std::string> levels;
};

}  // namespace

TEST_F(VersionUpdateTest, OfflineGoesStraightOn) {
  ResDownloader::SetServerUrl("");
  Launch();
  FinishStartUp();
  EXPECT_TRUE(log.Contains("【下载检测更新】 离线版本，直接进入游戏"));
  // The server is running all the same, so zero requests shows that the check never tried to reach
  // it.
  EXPECT_EQ(server.Requests("Manifest"), 0);
  // Image 2 appears only with an accepted download, so it is missing here.
  EXPECT_EQ(screen.images, (std::vector<int>{1, 3}));
}

TEST_F(VersionUpdateTest, UnreachableManifestGoesStraightOn) {
  testsupport::LoopbackPort closed;
  ResDownloader::SetServerUrl("http://127.0.0.1:" + std::to_string(closed.Port()) + "/Bundles/");
  Launch();
  FinishStartUp();
  EXPECT_TRUE(log.Contains("更新版本信息失败，直接进入游戏"));
  EXPECT_FALSE(log.Contains("发现更新"));
}

namespace {

// Takes every connection on a loopback port and drops it unanswered after `delay`, as a host that
// cannot serve does after a wait whose length depends on the network and the machine's load.
class DroppingServer {
public:
  explicit DroppingServer(std::chrono::milliseconds delay) : delay_(delay) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    port_ = testsupport::LoopbackPort::Bind(fd_);
    ::listen(fd_, 8);
    // The socket is already listening when the thread starts, so a client can connect as soon as
    // the constructor returns.
    thread_ = std::thread([this] {
      for (;;) {
        const int client = ::accept(fd_, nullptr, nullptr);
        // A negative result is how the destructor ends this loop.
        if (client < 0) return;
        std::this_thread::sleep_for(delay_);
        ::close(client);
      }
    });
  }
  // The shutdown wakes a thread blocked in accept; without it the join could wait forever. A delay
  // already running is waited out first.
  ~DroppingServer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/Bundles/"; }

private:
  std::chrono::milliseconds delay_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace

// Frames are stepped as fast as the machine goes: the failed check must still be seen in the same
// frame whether the server gives up at once or only after a while.
TEST_F(VersionUpdateTest, AFailedCheckIsSeenInTheSameFrameHoweverLongTheServerTakes) {
  // Returns the frames from launch to the message that the check was given up. Unlike RunUntil it
  // does not sleep between steps, so real waiting time would show up as extra frames.
  auto framesUntilGivenUp = [&](std::chrono::milliseconds delay) {
    DroppingServer dropping(delay);
    ResDownloader::SetServerUrl(dropping.BaseUrl());
    // Without this the message of the previous run would end the loop before its first step.
    log.Clear();
    const std::int64_t start = engine.FrameCount();
    Launch();
    for (int i = 0; i < 5000 && !log.Contains("更新版本信息失败，直接进入游戏"); ++i) engine.Step(0.02f);
    const std::int64_t frames = engine.FrameCount() - start;
    // Removes the whole node, so the second run starts with a fresh controller.
    engine.DestroyImmediate(controller->GetNode());
    return frames;
  };
  const std::int64_t quick = framesUntilGivenUp(std::chrono::milliseconds(0));
  const std::int64_t slow = framesUntilGivenUp(std::chrono::milliseconds(400));
  // Shows that the loop ended on the message and not on its limit, otherwise two runs of 5000
  // frames would count as equal.
  EXPECT_LT(quick, 5000);
  // If the request were merely polled once a frame, the 400 ms wait would add frames to the slow
  // run.
  EXPECT_EQ(slow, quick);
  EXPECT_EQ(log.Count("更新版本信息失败，直接进入游戏"), 1u);
}

TEST_F(VersionUpdateTest, AcceptedUpdateIsInstalledAndUsed) {
  server.Publish(kV1, 1, keys.secretKeyHex);
  Launch();
  // Page 1 is the question; the emptiness test must come first, since back() on an empty vector is
  // undefined.
  ASSERT_TRUE(RunUntil([&] { return !screen.pages.empty() && screen.pages.back() == 1; }));
  EXPECT_TRUE(log.Contains("发现更新(4 B)：服务器版本号 1，本地版本号 0，是否更新？"));
  EXPECT_TRUE(log.Contains("[VersionUpdateController]切换界面到显示更新选择"));
  // The start-up chain must wait while the question is open.
  EXPECT_EQ(preloads, 0);
  screen.ok();
  FinishStartUp();
  EXPECT_TRUE(log.Contains("下载成功"));
  EXPECT_EQ(screen.images, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(store->CurrentVersion(), 1u);
  // SetUp wrote "base-a" to the base folder, so "v1-a" shows that the lookup takes the downloaded
  // copy.
  EXPECT_EQ(testsupport::ReadFile(engine::ResolveAssetFile("Assets/Package/a.txt", Base())), "v1-a");
}

TEST_F(VersionUpdateTest, NothingToUpdateAsksNothing) {
  server.Publish(kV1, 1, keys.secretKeyHex);
  {
    // Installs version 1 with an updater of its own, so that the controller later finds nothing
    // new. Each asynchronous step has to be done before the next one uses its result.
    engine::BundleUpdater updater(store, {server.BaseUrl(), keys.publicKeyHex, 2, {}, 4u << 20});
    updater.Initialize();
    auto update = updater.UpdateManifest("Manifest");
    ASSERT_TRUE(RunUntil([&] { return update->IsDone(); }));
    auto measure = updater.GetDownloadSize(update);
    ASSERT_TRUE(RunUntil([&] { return measure->IsDone(); }));
    updater.Override(update);
    auto download = updater.Download(update, update->toDownload);
    ASSERT_TRUE(RunUntil([&] { return download->IsDone(); }));
    ASSERT_EQ(store->CurrentVersion(), 1u);
  }
  Launch();
  FinishStartUp();
  EXPECT_TRUE(log.Contains("检查游戏更新包大小结束"));
  EXPECT_FALSE(log.Contains("发现更新"));
}

TEST_F(VersionUpdateTest, DeclinedUpdateKeepsTheOldContent) {
  server.Publish(kV1, 1, keys.secretKeyHex);
  Launch();
  // The handler is checked too, because calling an empty std::function throws.
  ASSERT_TRUE(RunUntil([&] { return screen.cancel && !screen.pages.empty() && screen.pages.back() == 1; }));
  screen.cancel();
  FinishStartUp();
  EXPECT_EQ(server.Requests("Package/a.txt"), 0);
  EXPECT_EQ(store->CurrentVersion(), 0u);
  EXPECT_EQ(testsupport::ReadFile(engine::ResolveAssetFile("Package/a.txt", Base())), "base-a");
}

TEST_F(VersionUpdateTest, DownloadFailingEveryTimeIsTriedFourTimesThenStartUpGoesOn) {
  server.Publish(kV1, 1, keys.secretKeyHex);
  // The manifest still arrives, so the question is asked; only the bundle downloads fail.
  server.FailBundles(true);
  Launch();
  ASSERT_TRUE(RunUntil([&] { return screen.ok && !screen.pages.empty() && screen.pages.back() == 1; }));
  screen.ok();
  FinishStartUp();
  // One first attempt and three retries. The fourth failure has no retry left, so only three
  // warnings are expected below.
  EXPECT_EQ(server.Requests("Package/a.txt"), 4);
  // The text is cut at the time part, which differs from run to run. A line without that part is
  // kept whole, since find then returns npos.
  std::vector<std::string> warnings;
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Warning && line.text.find("下载失败") != std::string::npos)
      warnings.push_back(line.text.substr(0, line.text.find(", time =")));
  EXPECT_EQ(warnings, (std::vector<std::string>{"【下载检测更新】 下载失败！重试次数=1,最大重试次数=3",
                                                "【下载检测更新】 下载失败！重试次数=2,最大重试次数=3",
                                                "【下载检测更新】 下载失败！重试次数=3,最大重试次数=3"}));
  EXPECT_FALSE(log.Contains("下载成功"));
  EXPECT_EQ(store->CurrentVersion(), 0u);
  EXPECT_EQ(testsupport::ReadFile(engine::ResolveAssetFile("Package/a.txt", Base())), "base-a");
}

TEST_F(VersionUpdateTest, RealScreenShowsTheQuestionAndTakesTheAnswer) {
  // Replaces the fake screen from SetUp, so it has to happen before Launch.
  VersionUpdateController::ScreenFactory() = [] {
    return std::unique_ptr<IVersionUpdateScreen>(new VersionUpdateScreen(CodeHotfixManager::AssetRoot()));
  };
  server.Publish(kV1, 1, keys.secretKeyHex);
  Launch();
  ASSERT_TRUE(RunUntil([&] { return controller->Screen() != nullptr; }));
  // The cast holds only because the factory above makes this very type.
  auto* real = static_cast<VersionUpdateScreen*>(controller->Screen());
  ASSERT_TRUE(real->View() && real->View()->m_c1);
  EXPECT_EQ(real->Object()->Name(), "VersionUpdate");
  EXPECT_EQ(real->View()->m_loading->m_ImgText->url(), "ui://VersionUpdate/ImgText1");
  ASSERT_TRUE(RunUntil([&] { return real->View()->m_c1->selectedIndex() == 1; }));
  fgui::Cast<fgui::GButton>(real->View()->m_VersionUpdatePopup->m_BtnOK->view)->FireClick();
  // No frame is stepped after the click, so the handler itself must switch the page and the image.
  EXPECT_EQ(real->View()->m_c1->selectedIndex(), 0);
  EXPECT_EQ(real->View()->m_loading->m_ImgText->url(), "ui://VersionUpdate/ImgText2");
  ASSERT_TRUE(RunUntil([&] { return preloads > 0; }));
  auto bar = std::dynamic_pointer_cast<fgui::GProgressBar>(real->View()->m_DownloadBar->view);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->value(), 100);  // full while the hot-fix host and the preload run
  EXPECT_EQ(store->CurrentVersion(), 1u);
  // The controller and its screen go before the UI package they were built from. TearDown then
  // finds the reference empty and skips its own destroy.
  engine.DestroyImmediate(controller.Get());
  fgui::UIPackage::RemoveAllPackages();
}
