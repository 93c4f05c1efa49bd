/*
 * Hashes bytes and files with SHA-256 and makes and checks Ed25519 signatures through libsodium;
 * keys, digests and signatures cross the interface as hex text. One incremental hasher serves both
 * the one-shot and the whole-file hash, and its digest leaves through the hex encoder. Signing and
 * verifying decode their hex arguments and check the decoded lengths first, because libsodium
 * takes bare pointers for keys and signatures. The hasher and the signature functions initialise
 * libsodium on entry, so callers need no set-up call.
 */
#include "platform/bundles/BundleCrypto.h"

#include <sodium.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// The function-local static runs sodium_init once even when several threads arrive together. It
// returns 1 when the library was already initialised, so only a negative result is a failure, and
// that result sticks: later calls throw as well.
void EnsureSodium() {
  static const bool ready = [] { return sodium_init() >= 0; }();
  if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

crypto_hash_sha256_state* AsState(std::array<unsigned char, 128>& raw) {
  static_assert(sizeof(crypto_hash_sha256_state) <= 128);
  return reinterpret_cast<crypto_hash_sha256_state*>(raw.data());
}

}  // namespace

Sha256::Sha256() {
  EnsureSodium();
  crypto_hash_sha256_init(AsState(state_));
}

void Sha256::Update(const void* data, std::size_t size) {
  crypto_hash_sha256_update(AsState(state_), static_cast<const unsigned char*>(data), size);
}

// Finalising ends the stream and nothing re-initialises it, so each digest needs a new Sha256.
std::string Sha256::FinishHex() {
  unsigned char out[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(AsState(state_), out);
  return ToHex(std::string_view(reinterpret_cast<const char*>(out), sizeof out));
}

std::string Sha256Hex(std::string_view bytes) {
  Sha256 h;
  h.Update(bytes);
  return h.FinishHex();
}

std::optional<std::string> Sha256FileHex(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Sha256 h;
  std::vector<char> buf(1 << 16);
  while (in) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    // The last read usually fails at end of file yet still delivers bytes, so gcount decides what
    // is hashed: 70000 bytes arrive as 65536 and then 4464.
    if (in.gcount() > 0) h.Update(buf.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return h.FinishHex();
}

std::string ToHex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// Empty text decodes to an empty string, not to a failure, so callers check the decoded length
// too.
std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int hi = value(hex[i]), lo = value(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

SigningKeyPair GenerateSigningKeyPair() {
  EnsureSodium();
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(pk, sk);
  SigningKeyPair pair{ToHex(std::string_view(reinterpret_cast<char*>(pk), sizeof pk)),
                      ToHex(std::string_view(reinterpret_cast<char*>(sk), sizeof sk))};
  // sodium_memzero is not optimised away, as a plain memset of a dying buffer may be.
  sodium_memzero(sk, sizeof sk);
  return pair;
}

std::optional<std::string> SignDetached(std::string_view message, std::string_view secretKeyHex) {
  EnsureSodium();
  auto sk = FromHex(secretKeyHex);
  if (!sk || sk->size() != crypto_sign_SECRETKEYBYTES) return std::nullopt;
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       reinterpret_cast<const unsigned char*>(sk->data()));
  sodium_memzero(sk->data(), sk->size());
  return ToHex(std::string_view(reinterpret_cast<char*>(sig), sizeof sig));
}

bool VerifyDetached(std::string_view message, std::string_view signatureHex, std::string_view publicKeyHex) {
  EnsureSodium();
  auto pk = FromHex(publicKeyHex);
  auto sig = FromHex(signatureHex);
  if (!pk || pk->size() != crypto_sign_PUBLICKEYBYTES) return false;
  if (!sig || sig->size() != crypto_sign_BYTES) return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig->data()),
                                     reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                     reinterpret_cast<const unsigned char*>(pk->data())) == 0;
}

}  // namespace engine
