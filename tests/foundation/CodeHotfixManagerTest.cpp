/*
 * Checks how the script assembly is found, started and opened to scene objects. A
 * CodeHotfixManager loads it into a script domain, and the tests then read the captured log, the
 * count of loaded events, or the results of Lua chunks run in that domain. An intact copy in the
 * active bundle store wins over the one under the asset root, so both places are set up before
 * LoadHotFixAssembly is called. Root, store and RpcInvoke's domain are shared by the whole process
 * and are reset after each test.
 */
#include "foundation/CodeHotfixManager.h"
#include "foundation/RpcInvoke.h"
#include "platform/bundles/AssetResolver.h"
#include "platform/bundles/BundleCrypto.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptBindings.h"
#include "support/BundleServer.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

struct NativeThing : engine::Component {};

class CodeHotfixManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine.SetActiveScene(engine.CreateScene("boot"));
    eventSub = CodeHotfixManager::_PostAppdomainLoadedEvent().Subscribe([this] { ++loadedEvents; });
  }
  void TearDown() override {
    // The event is not part of the fixture and its handler captures this, so the subscription has
    // to end here.
    CodeHotfixManager::_PostAppdomainLoadedEvent().Unsubscribe(eventSub);
    CodeHotfixManager::SetAssetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets");
    engine::SetActiveBundleStore(nullptr);
    RpcInvoke::_appdomain.reset();
  }
  CodeHotfixManager* Host() { return engine.CreateNode("versionUpdate")->AddComponent<CodeHotfixManager>(); }
  // The asset root moves to the temporary folder together with the write, so the test's code is
  // loaded instead of the shipped one.
  void WriteAssembly(const std::string& code) {
    testsupport::WriteFile(tmp.Path() / "Assets/PackageHotfix/HotFix_Project.dll.bytes", code);
    CodeHotfixManager::SetAssetRoot(tmp.Path() / "Assets");
  }
  // Runs script code with Test.Node() giving the scene object `node`.
  engine::ScriptResult RunWithNode(engine::Node* node, const std::string& code) {
    // The function stays registered after this call, so it holds a Ref and not the raw pointer,
    // which would dangle once the node is destroyed.
    engine::Ref<engine::Node> ref = node;
    domain->SetFunction("Test.Node", [ref](lua_State* L) {
      engine::script::PushNode(L, ref.Get());
      return 1;
    });
    return domain->RunChunk(code, "test");
  }

  engine::Engine engine;
  engine::LogCapture log;
  testsupport::TempFolder tmp;
  std::shared_ptr<engine::ScriptDomain> domain = std::make_shared<engine::ScriptDomain>();
  engine::SubscriptionId eventSub = 0;
  int loadedEvents = 0;
};

}  // namespace

TEST_F(CodeHotfixManagerTest, MissingAssemblyIsLoggedAndStartUpGoesOn) {
  CodeHotfixManager::SetAssetRoot(tmp.Path() / "Assets");  // empty
  Host()->LoadHotFixAssembly(domain);
  EXPECT_EQ(loadedEvents, 1);
  auto lines = log.Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
  // rfind with position 0 can match at the start alone, which makes this a prefix test.
  EXPECT_EQ(lines[0].text.rfind("加载热更DLL失败，编译下热更DLL", 0), 0u) << lines[0].text;
  EXPECT_TRUE(log.Contains("【下载检测更新】 [VersionUpdateController] LoadDlls 加载热更库完成"));
  EXPECT_FALSE(domain->AssemblyLoaded());
  // The bindings are there all the same.
  EXPECT_TRUE(domain->RunChunk("assert(Vector3.new(1, 2, 3).y == 2) assert(CrossBinding.MonoBehaviour)"
                               " assert(RpcInvoke.IsMergeGameMain3DEnable() == false)"
                               " assert(type(RpcInvoke.GetLoadProgress()) == 'number')"
                               " assert(Json.Decode(Json.Encode({a = {1, 2}})).a[2] == 2)",
                               "after"));
}

TEST_F(CodeHotfixManagerTest, BinaryOrBrokenAssemblyIsRefusedTheSameWay) {
  // The first text begins like a precompiled Lua chunk. Its length is given because it ends in a
  // zero byte: without the 6 the string would stop after five characters. The second is source
  // with a table left open, so it does not parse.
  for (std::string code : {std::string("\x1bLuaT\x00", 6), std::string("HotFix_Project = {")}) {
    WriteAssembly(code);
    auto fresh = std::make_shared<engine::ScriptDomain>();
    log.Clear();
    Host()->LoadHotFixAssembly(fresh);
    EXPECT_TRUE(log.Contains("加载热更DLL失败，编译下热更DLL"));
    EXPECT_TRUE(log.Contains("LoadDlls 加载热更库完成"));
  }
  // One event per round: a refused assembly still announces the end of loading.
  EXPECT_EQ(loadedEvents, 2);
}

TEST_F(CodeHotfixManagerTest, ShippedAssemblyStartsOnce) {
  Host()->LoadHotFixAssembly(domain);
  EXPECT_EQ(log.ErrorCount(), 0u);
  EXPECT_EQ(log.Count("[HotFix] HotFix_Project.Main.StartGame"), 1u);
  EXPECT_EQ(loadedEvents, 1);
}

TEST_F(CodeHotfixManagerTest, AssemblyComesFromTheVerifiedBundleFirst) {
  WriteAssembly("HotFix_Project = { Main = { StartGame = function() print('from base') end } }");
  auto keys = engine::GenerateSigningKeyPair();
  auto store = std::make_shared<engine::BundleStore>(tmp.Path() / "data", tmp.Path() / "Assets", keys.publicKeyHex);
  store->Open();
  std::string code = "HotFix_Project = { Main = { StartGame = function() print('from bundle') end } }";
  engine::BundleManifest m;
  m.version = 1;
  m.files.push_back({"PackageHotfix/HotFix_Project.dll.bytes", code.size(), engine::Sha256Hex(code)});
  auto staging = store->NewStagingFolder();
  testsupport::WriteFile(staging / "files/PackageHotfix/HotFix_Project.dll.bytes", code);
  std::string text = m.ToJson();
  // The signature covers the exact manifest text, so the same string is both signed and committed.
  ASSERT_TRUE(store->Commit(staging, text, engine::SignDetached(text, keys.secretKeyHex).value()));
  engine::SetActiveBundleStore(store);
  Host()->LoadHotFixAssembly(domain);
  EXPECT_TRUE(log.Contains("from bundle"));

  // A changed byte in the installed copy: the built-in assembly runs instead.
  testsupport::WriteFile(*store->CurrentFile("PackageHotfix/HotFix_Project.dll.bytes"),
                         code.substr(0, code.size() - 1) + "!");
  // The replaced last byte leaves the file as long as the manifest says, so its hash is what gives
  // it away. The log is cleared because the first load already left "from bundle" in it.
  log.Clear();
  Host()->LoadHotFixAssembly(std::make_shared<engine::ScriptDomain>());
  EXPECT_TRUE(log.Contains("from base"));
  EXPECT_FALSE(log.Contains("from bundle"));
}

TEST_F(CodeHotfixManagerTest, ScriptComponentsAreCreatedOnceBeforeAddReturnsAndGetFindsOnlyTheirClass) {
  // The counters sit on the class, not on an instance, so they would also show a second, unwanted
  // object.
  WriteAssembly(R"(
    HotFix_Project = { Main = { StartGame = function() end } }
    Counter = class("HotFix_Project.Counter", CrossBinding.MonoBehaviour)
    Counter.awakes, Counter.starts, Counter.updates = 0, 0, 0
    function Counter:Awake() Counter.awakes = Counter.awakes + 1 self.ready = true end
    function Counter:Start() Counter.starts = Counter.starts + 1 end
    function Counter:Update() Counter.updates = Counter.updates + 1 end
    Other = class("HotFix_Project.Other", CrossBinding.MonoBehaviour)
    Plain = class("HotFix_Project.Plain")
  )");
  Host()->LoadHotFixAssembly(domain);
  // The script asks for this type by name, so it has to be registered before the chunk runs.
  engine::ScriptNativeTypes::Register<NativeThing>("NativeThing");
  engine::Node* node = engine.CreateNode("holder");
  engine::ScriptResult added = RunWithNode(node, R"(
    local node = Test.Node()
    local c = node:AddComponent(Counter)
    assert(Counter.awakes == 1, "creation ran " .. Counter.awakes .. " times before the add returned")
    assert(c.ready and c:GetNode() == node)
    assert(node:GetComponent(Counter) == c)
    assert(node:GetComponent(Other) == nil)
    local n = node:AddComponent("NativeThing")
    assert(n ~= nil and node:GetComponent("NativeThing") == n)
    assert(node:GetComponent("Missing") == nil)
    local ok, err = pcall(function() node:AddComponent(Plain) end)
    assert(not ok and err:find("not a script component class"))
  )");
  ASSERT_TRUE(added) << added.error;
  EXPECT_NE(node->GetComponent<NativeThing>(), nullptr);
  // Counter alone accounts for the one adaptor: NativeThing is native, and the refused Plain must
  // not leave one behind.
  EXPECT_EQ(node->GetComponents<engine::ScriptComponentAdaptor>().size(), 1u);
  for (int i = 0; i < 3; ++i) engine.Step(0.02f);
  ASSERT_TRUE(domain->RunChunk("assert(Counter.awakes == 1) assert(Counter.starts == 1) "
                               "assert(Counter.updates == 3, Counter.updates)",
                               "frames"));

  // Adding to or asking a scene object that is gone is a null-reference error.
  ASSERT_TRUE(domain->RunChunk("kept = Test.Node()", "keep"));
  // kept is a Lua global, so the script still holds its handle when the node goes.
  engine.DestroyImmediate(node);
  for (const char* call : {"kept:AddComponent(Counter)", "kept:GetComponent(Counter)"}) {
    engine::ScriptResult r = domain->RunChunk(call, "gone");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("NullReferenceException"), std::string::npos) << r.error;
  }
}

TEST_F(CodeHotfixManagerTest, AFailedAddLeavesNoNativeObjectBehind) {
  // While a scene object is being destroyed it takes no new component: the add fails with a
  // script error, and the domain the failing call held is still released in full afterwards.
  WriteAssembly(R"(
    HotFix_Project = { Main = { StartGame = function() end } }
    Dying = class("HotFix_Project.Dying", CrossBinding.MonoBehaviour)
    function Dying:OnDestroy()
      local ok, err = pcall(function() self:GetNode():AddComponent(Dying) end)
      Dying.error = err
    end
  )");
  CodeHotfixManager* host = Host();
  host->LoadHotFixAssembly(domain);
  engine::Node* node = engine.CreateNode("holder");
  ASSERT_TRUE(RunWithNode(node, "Test.Node():AddComponent(Dying)"));
  // Destroying the node runs OnDestroy, which tries to add to that same node. pcall catches the
  // failure, and the message is stored on the class, where it can still be read after the instance
  // is gone.
  engine.DestroyImmediate(node);
  ASSERT_TRUE(domain->RunChunk("assert(Dying.error:find('NullReferenceException'), Dying.error)", "error"));

  // The host, RpcInvoke and the fixture each hold the domain. Once all three let go, a reference
  // leaked by the failed add would keep the weak pointer from expiring.
  std::weak_ptr<engine::ScriptDomain> weak = domain;
  host->appdomain.reset();
  RpcInvoke::_appdomain.reset();
  domain.reset();
  EXPECT_TRUE(weak.expired());
}
