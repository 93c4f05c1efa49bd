/*
 * Grey pixels are held, sampled, resampled and turned from and to PGM bytes on the CPU, and
 * scratch render targets are recycled. Load passes an asset's text to FromPgm, which checks the
 * whole header before it makes a texture; ToPgm writes the same form back. Both turn the rows
 * over, because a PGM starts with the top row. CopyFrom goes through Sample when the sizes differ.
 * Temporaries share one pool for the process.
 */
#include "platform/graphics/Texture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"

namespace engine {

// Sizes below 1 become 1, so a clamped index always finds a pixel.
Texture::Texture(int width, int height, std::uint8_t fill)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

void Texture::Fill(std::uint8_t value) { std::fill(pixels_.begin(), pixels_.end(), value); }

float Texture::Sample(float u, float v) const {
  // Pixel centres sit at half steps, hence the - 0.5. With width 4, u = 0.5 gives fx = 1.5, so
  // pixels 1 and 2 are mixed half and half.
  const float fx = std::clamp(u, 0.0f, 1.0f) * width_ - 0.5f;
  const float fy = std::clamp(v, 0.0f, 1.0f) * height_ - 0.5f;
  const int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, width_ - 1);
  const int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, height_ - 1);
  const int x1 = std::min(x0 + 1, width_ - 1);
  const int y1 = std::min(y0 + 1, height_ - 1);
  // At u = 0, fx is -0.5 while x0 is held at 0; without this clamp the edge would be extrapolated
  // instead of repeated.
  const float tx = std::clamp(fx - x0, 0.0f, 1.0f);
  const float ty = std::clamp(fy - y0, 0.0f, 1.0f);
  const float bottom = Pixel(x0, y0) + (Pixel(x1, y0) - Pixel(x0, y0)) * tx;
  const float top = Pixel(x0, y1) + (Pixel(x1, y1) - Pixel(x0, y1)) * tx;
  return bottom + (top - bottom) * ty;
}

void Texture::CopyFrom(const Texture& source) {
  if (source.width_ == width_ && source.height_ == height_) {
    pixels_ = source.pixels_;
    return;
  }
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Reads at the target pixel's centre: going from width 4 to 2, x = 0 gives u = 0.25 and the
      // mean of source columns 0 and 1. At most four source pixels count, so a stronger reduction
      // skips some.
      const float s = source.Sample((x + 0.5f) / width_, (y + 0.5f) / height_);
      SetPixel(x, y, static_cast<std::uint8_t>(std::lround(std::clamp(s, 0.0f, 255.0f))));
    }
}

namespace {

// The next header number of a PGM file, past blanks and comments.
bool PgmNumber(const std::string& b, std::size_t& at, int& out) {
  // A comment stops at its newline, which the next turn skips as a blank.
  while (at < b.size()) {
    if (b[at] == '#') {
      while (at < b.size() && b[at] != '\n') ++at;
    } else if (std::isspace(static_cast<unsigned char>(b[at]))) {
      ++at;
    } else {
      break;
    }
  }
  if (at >= b.size() || !std::isdigit(static_cast<unsigned char>(b[at]))) return false;
  long v = 0;
  while (at < b.size() && std::isdigit(static_cast<unsigned char>(b[at]))) {
    v = v * 10 + (b[at++] - '0');
    // Tested after each digit, so a long run of digits is refused before v can overflow.
    if (v > 1 << 16) return false;
  }
  out = static_cast<int>(v);
  return true;
}

std::shared_ptr<Texture> Refuse(std::string* error, const char* why) {
  if (error) *error = why;
  return nullptr;
}

}  // namespace

std::shared_ptr<Texture> Texture::FromPgm(const std::string& bytes, std::string* error) {
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '5') return Refuse(error, "not a binary grey image (P5)");
  std::size_t at = 2;
  int w = 0, h = 0, maxval = 0;
  if (!PgmNumber(bytes, at, w) || !PgmNumber(bytes, at, h) || !PgmNumber(bytes, at, maxval))
    return Refuse(error, "malformed header");
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return Refuse(error, "size out of range");
  if (maxval != 255) return Refuse(error, "maximum value must be 255");
  // Exactly one blank is taken here. Skipping more would eat pixels whose value happens to be a
  // blank's code, such as 32.
  if (at >= bytes.size() || !std::isspace(static_cast<unsigned char>(bytes[at]))) return Refuse(error, "malformed header");
  ++at;  // the one blank before the pixels
  const std::size_t count = static_cast<std::size_t>(w) * h;
  // The exact match keeps the reads below inside bytes.
  if (bytes.size() - at != count) return Refuse(error, "pixel data does not match the size");
  auto tex = std::make_shared<Texture>(w, h);
  // With h = 3 the file's row 0 lands in y = 2.
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x)
      tex->SetPixel(x, h - 1 - row, static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(row) * w + x]));
  return tex;
}

std::string Texture::ToPgm() const {
  std::ostringstream out;
  out << "P5\n" << width_ << ' ' << height_ << "\n255\n";
  std::string text = out.str();
  for (int row = height_ - 1; row >= 0; --row)
    for (int x = 0; x < width_; ++x) text.push_back(static_cast<char>(Pixel(x, row)));
  return text;
}

std::shared_ptr<Texture> Texture::Load(const std::string& assetPath) {
  std::string error;
  auto asset = Assets::Global().Load(assetPath, AssetType::Any, &error);
  if (!asset) {
    Log::Warning("Texture " + assetPath + ": " + error);
    return nullptr;
  }
  auto tex = FromPgm(asset->Text(), &error);
  if (!tex) {
    Log::Warning("Texture " + assetPath + ": " + error);
    return nullptr;
  }
  tex->SetName(assetPath);
  return tex;
}

namespace {
struct TemporaryPool {
  std::vector<std::shared_ptr<RenderTexture>> free;
  int inUse = 0;
};
TemporaryPool& Pool() {
  static TemporaryPool pool;
  return pool;
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
  TemporaryPool& pool = Pool();
  // Counted before the search, so reused and new textures count alike.
  ++pool.inUse;
  // A match needs the same size and depth. A reused texture still holds its old pixels, while a
  // new one starts at 0, so the caller must not rely on the contents.
  for (auto it = pool.free.begin(); it != pool.free.end(); ++it)
    if ((*it)->Width() == width && (*it)->Height() == height && (*it)->Depth() == depthBits) {
      auto t = *it;
      pool.free.erase(it);
      return t;
    }
  return std::make_shared<RenderTexture>(width, height, depthBits);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  if (!texture) return;
  TemporaryPool& pool = Pool();
  // The count stops at 0. With eight textures already free, this one is not kept and goes when its
  // last holder drops it.
  if (pool.inUse > 0) --pool.inUse;
  // A few kept for the next draw; the pool never grows without bound.
  if (pool.free.size() < 8) pool.free.push_back(texture);
}

int RenderTexture::TemporariesInUse() { return Pool().inUse; }

}  // namespace engine
