/*
 * Checks the publishing side of bundles: which file names are accepted, how a manifest survives
 * its JSON form, what a detached signature is tied to, and what the builder writes. The last test
 * joins these parts, turning a small Assets tree into an output folder and checking the files
 * there with the same hash and signature helpers.
 */
#include "platform/bundles/BundleBuilder.h"
#include "platform/bundles/BundleCrypto.h"
#include "platform/bundles/BundleManifest.h"
#include "support/BundleServer.h"

#include <gtest/gtest.h>

using namespace engine;

// Dot parts are refused, not resolved: "a/.." and "./a" fail although neither climbs above the
// folder, just as "a/../../x" does, which would. Names outside ASCII pass.
TEST(BundleNameTest, OnlyNamesInsideTheBundleFolderPass) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"Package/Excel/a.csv", true}, {"PackageHotfix/HotFix_Project.dll.bytes", true}, {"字体/黑体.ttf", true},
      {"", false},  {"/etc/passwd", false},   {"../x", false},   {"a/../../x", false}, {"a/..", false},
      {"./a", false}, {"a//b", false},      {"a/", false},     {"a\\b", false},      {"C:/x", false},
      {"a\nb", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeBundleName(c.name), c.safe) << c.name;
}

TEST(BundleManifestTest, RoundTripsAndRejectsMalformedDocuments) {
  BundleManifest m;
  m.version = 7;
  m.files.push_back({"a.txt", 3, Sha256Hex("abc")});
  auto back = BundleManifest::Parse(m.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->version, 7u);
  EXPECT_EQ(back->files, m.files);
  // The well-known SHA-256 test value for "abc". Without a fixed answer, a wrong hash would still
  // agree with itself in the round trip above.
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

  std::string hash = Sha256Hex("x");
  const char* bad[] = {
      "not json",
      R"({"files": []})",
      R"({"version": -1, "files": []})",
      R"({"version": 1})",
      R"({"version": 1, "files": [{"name": "a", "size": 1}]})",
      R"({"version": 1, "files": [{"name": "a", "size": 1, "sha256": "zz"}]})",
  };
  for (const char* text : bad) EXPECT_FALSE(BundleManifest::Parse(text)) << text;
  // Both entries are valid alone, so the repeated name is the only ground for refusal.
  std::string twice = R"({"version": 1, "files": [{"name": "a", "size": 1, "sha256": ")" + hash +
                      R"("}, {"name": "a", "size": 1, "sha256": ")" + hash + R"("}]})";
  std::string why;
  EXPECT_FALSE(BundleManifest::Parse(twice, &why));
  EXPECT_NE(why.find("twice"), std::string::npos);
}

TEST(BundleCryptoTest, SignatureBindsMessageAndKey) {
  auto pair = GenerateSigningKeyPair();
  auto other = GenerateSigningKeyPair();
  auto sig = SignDetached("manifest", pair.secretKeyHex);
  ASSERT_TRUE(sig);
  EXPECT_TRUE(VerifyDetached("manifest", *sig, pair.publicKeyHex));
  EXPECT_FALSE(VerifyDetached("manifesT", *sig, pair.publicKeyHex));
  EXPECT_FALSE(VerifyDetached("manifest", *sig, other.publicKeyHex));
  EXPECT_FALSE(VerifyDetached("manifest", "00", pair.publicKeyHex));
  EXPECT_FALSE(VerifyDetached("manifest", *sig, ""));
  // "abcd" is two bytes of hex, too short for a secret key, so signing gives no result.
  EXPECT_FALSE(SignDetached("m", "abcd"));
}

TEST(BundleBuilderTest, BuildsASignedSetOfATree) {
  testsupport::TempFolder tmp;
  testsupport::WriteFile(tmp.Path() / "Assets/Package/a.txt", "alpha");
  testsupport::WriteFile(tmp.Path() / "Assets/PackageHotfix/b.bytes", "beta");
  auto pair = GenerateSigningKeyPair();
  std::string error;
  auto set = BuildBundleSet(tmp.Path() / "Assets", tmp.Path() / "out", 3, pair.secretKeyHex, &error);
  ASSERT_TRUE(set) << error;
  ASSERT_EQ(set->manifest.files.size(), 2u);
  // The index relies on "Package/a.txt" coming before "PackageHotfix/b.bytes", as it does in byte
  // order: '/' sorts before 'H'.
  EXPECT_EQ(set->manifest.files[0].name, "Package/a.txt");
  EXPECT_EQ(set->manifest.files[0].sha256, Sha256Hex("alpha"));
  std::string bytes = testsupport::ReadFile(tmp.Path() / "out/Manifest");
  // The signature covers exact bytes, so the file must match the signed text without any
  // reformatting.
  EXPECT_EQ(bytes, set->manifestBytes);
  EXPECT_TRUE(VerifyDetached(bytes, testsupport::ReadFile(tmp.Path() / "out/Manifest.sig"), pair.publicKeyHex));
  EXPECT_EQ(testsupport::ReadFile(tmp.Path() / "out/PackageHotfix/b.bytes"), "beta");
}
