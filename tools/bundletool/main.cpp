// bundletool: makes signing keys and signed bundle sets for the download server.
//   bundletool keygen --out DIR           writes DIR/bundle_public.key and DIR/bundle_secret.key
//   bundletool build --assets DIR --key FILE --version N --out DIR
#include "platform/bundles/BundleBuilder.h"
#include "platform/bundles/BundleCrypto.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  CLI::App app{"Builds signed bundle sets for the download server"};
  // Exactly one subcommand must be given, so once the keygen branch below has returned, the rest
  // of main can assume build.
  app.require_subcommand(1);

  auto* keygen = app.add_subcommand("keygen", "make an Ed25519 key pair");
  std::string keyOut;
  keygen->add_option("--out", keyOut, "folder for bundle_public.key and bundle_secret.key")->required();

  auto* build = app.add_subcommand("build", "build a signed bundle set from an asset tree");
  std::string assets, keyFile, out;
  std::uint64_t version = 0;
  build->add_option("--assets", assets, "the asset tree (an Assets/ folder)")->required()->check(CLI::ExistingDirectory);
  build->add_option("--key", keyFile, "the secret key file (hex)")->required()->check(CLI::ExistingFile);
  // PositiveNumber turns away 0, the value version starts with. That the number is above earlier
  // ones is not checked here.
  build->add_option("--version", version, "manifest version, above every earlier one")->required()->check(CLI::PositiveNumber);
  build->add_option("--out", out, "output folder, published as .../Bundles/")->required();

  // On a parse error or a help request this macro returns from main, so the code below sees
  // required options that are present and checked.
  CLI11_PARSE(app, argc, argv);

  if (*keygen) {
    fs::create_directories(keyOut);
    auto pair = engine::GenerateSigningKeyPair();
    fs::path secret = fs::path(keyOut) / "bundle_secret.key";
    // Each key stream is a temporary that flushes and closes at the end of its own statement, so
    // both files are complete before the next step.
    std::ofstream(fs::path(keyOut) / "bundle_public.key") << pair.publicKeyHex << "\n";
    std::ofstream(secret) << pair.secretKeyHex << "\n";
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    std::cout << "public key: " << pair.publicKeyHex << "\n";
    return 0;
  }
  std::ifstream keyIn(keyFile);
  std::string secretHex;
  // Reading with >> stops at whitespace, which drops the newline that keygen writes after the hex.
  // An empty file leaves secretHex empty.
  keyIn >> secretHex;
  std::string error;
  auto set = engine::BuildBundleSet(assets, out, version, secretHex, &error);
  if (!set) {
    std::cerr << "bundletool: " << error << "\n";
    return 1;
  }
  std::cout << "version " << version << ": " << set->manifest.files.size() << " files, "
            << set->manifest.TotalSize() << " bytes\n";
  return 0;
}
