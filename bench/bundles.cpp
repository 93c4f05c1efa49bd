// Verifying a 50 MB bundle set, and a call from native code into a script callback and back.
#include "platform/bundles/BundleCrypto.h"
#include "platform/bundles/BundleStore.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptBindings.h"
#include "platform/script/ScriptDomain.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// 50 files of 1 MB installed as the active set of a store in a temporary folder.
struct InstalledSet {
  // The process id in the name keeps two runs at the same time out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("mf-bench-bundles-" + std::to_string(::getpid()));
  std::shared_ptr<engine::BundleStore> store;

  InstalledSet() {
    fs::remove_all(root);
    auto keys = engine::GenerateSigningKeyPair();
    // The store gets only the public half of a key pair made for this run, so the manifest below
    // has to be signed with the secret half of the same pair.
    store = std::make_shared<engine::BundleStore>(root / "data", root / "Assets", keys.publicKeyHex);
    store->Open();
    fs::path staging = store->NewStagingFolder();
    engine::BundleManifest manifest;
    manifest.version = 1;
    // The fixed seed gives the same file contents, and so the same hashes, on every run.
    std::mt19937_64 random(7);
    std::string bytes(1 << 20, '\0');
    for (int i = 0; i < 50; ++i) {
      for (auto& c : bytes) c = static_cast<char>(random());
      std::string name = "Package/Bundle" + std::to_string(i) + ".bytes";
      // The names contain a "Package/" folder, and an output stream creates no folders itself.
      fs::create_directories((staging / "files" / name).parent_path());
      // The stream is a temporary, so the file is flushed and closed when this statement ends,
      // well before Commit needs it.
      std::ofstream(staging / "files" / name, std::ios::binary) << bytes;
      manifest.files.push_back({name, bytes.size(), engine::Sha256Hex(bytes)});
    }
    // Serialized once: the signature has to cover exactly the text that Commit receives.
    std::string text = manifest.ToJson();
    if (!store->Commit(staging, text, engine::SignDetached(text, keys.secretKeyHex).value()))
      throw std::runtime_error("bench set not installed");
  }
  ~InstalledSet() { fs::remove_all(root); }
};

void BM_VerifyBundleSet50MB(benchmark::State& state) {
  // Declared before the set, so it is in place while the set is built and is still there when the
  // set is removed.
  engine::LogCapture quiet;
  InstalledSet set;
  for (auto _ : state) {
    // Signature of the manifest, then size and SHA-256 of every file.
    set.store->Open();
    if (!set.store->VerifyAll()) state.SkipWithError("verification failed");
  }
  // The iteration count is 64-bit and comes first, which keeps the product 64-bit; at 52,428,800
  // bytes a pass, a 32-bit int would overflow at the 41st.
  state.SetBytesProcessed(state.iterations() * 50 * (1 << 20));
}
BENCHMARK(BM_VerifyBundleSet50MB)->Unit(benchmark::kMillisecond);

void BM_NativeToScriptCallbackAndBack(benchmark::State& state) {
  auto domain = std::make_shared<engine::ScriptDomain>();
  domain->SetFunction("Native.Next", [](lua_State* L) {
    lua_pushinteger(L, luaL_checkinteger(L, 1) + 1);
    return 1;
  });
  domain->RunChunk("function Callback(x) return Native.Next(x) end", "bench");
  domain->PushPath("Callback");
  auto callback = engine::ScriptCallback::Convert<int, int>(domain, -1);
  lua_pop(domain->State(), 1);
  int value = 0;
  for (auto _ : state) {
    // Each result is the next argument, so the value goes 0, 1, 2 and must equal the iteration
    // count at the end; a lost or repeated call shows up in the check below.
    value = callback(value);
    benchmark::DoNotOptimize(value);
  }
  if (value != static_cast<int>(state.iterations())) state.SkipWithError("wrong result");
}
BENCHMARK(BM_NativeToScriptCallbackAndBack);

}  // namespace
