// Bundle manifests from the update server and their signatures. A manifest that reads must write back
// to a document that reads to the same manifest; every name it admits must stay inside the bundle folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/bundles/BundleCrypto.h"
#include "platform/bundles/BundleManifest.h"
#include "platform/core/Log.h"

namespace {

engine::SigningKeyPair keys;

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s\n%.*s\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetStderr(false);
  keys = engine::GenerateSigningKeyPair();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto manifest = engine::BundleManifest::Parse(text, &error);
  if (manifest) {
    for (const auto& entry : manifest->files) {
      if (!engine::IsSafeBundleName(entry.name)) Fail("manifest admits an unsafe name", entry.name);
    }
    const std::string written = manifest->ToJson();
    auto again = engine::BundleManifest::Parse(written, &error);
    if (!again || again->version != manifest->version || again->files != manifest->files) {
      Fail("written manifest does not read back the same", written);
    }
  }
  // The signature covers the exact bytes: any other bytes, key or signature must fail.
  auto signature = engine::SignDetached(text, keys.secretKeyHex);
  if (!signature || !engine::VerifyDetached(text, *signature, keys.publicKeyHex)) Fail("own signature refused", text);
  std::string changed(text);
  changed.push_back('\n');
  if (engine::VerifyDetached(changed, *signature, keys.publicKeyHex)) Fail("signature passes changed bytes", text);
  // The input itself as a signature and a key: malformed ones are refused, never read past their end.
  (void)engine::VerifyDetached(text, text, keys.publicKeyHex);
  (void)engine::VerifyDetached(text, *signature, text);
  return 0;
}
