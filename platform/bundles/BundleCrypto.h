#pragma once
// Hashing and signing for bundle sets: SHA-256 of files, Ed25519 detached signatures (libsodium).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Incremental SHA-256; Finish gives lower-case hex.
class Sha256 {
public:
  Sha256();
  void Update(const void* data, std::size_t size);
  void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
  std::string FinishHex();

private:
  alignas(16) std::array<unsigned char, 128> state_;  // crypto_hash_sha256_state, kept opaque
};

std::string Sha256Hex(std::string_view bytes);
// Hash of a whole file; nothing when it cannot be read.
std::optional<std::string> Sha256FileHex(const std::filesystem::path& file);

std::string ToHex(std::string_view bytes);
// Nothing when the text is not an even number of hex digits.
std::optional<std::string> FromHex(std::string_view hex);

struct SigningKeyPair {
  std::string publicKeyHex;  // 32 bytes
  std::string secretKeyHex;  // 64 bytes (seed and public key)
};

SigningKeyPair GenerateSigningKeyPair();
// Detached signature (hex) of the message; nothing when the secret key is malformed.
std::optional<std::string> SignDetached(std::string_view message, std::string_view secretKeyHex);
// False for any malformed key or signature.
bool VerifyDetached(std::string_view message, std::string_view signatureHex, std::string_view publicKeyHex);

}  // namespace engine
