#pragma once
// Textures as pixels on the CPU: one 8-bit channel (masks, grey images). Row 0 is the bottom of
// the image (v = 0), as texture coordinates count. Nothing is uploaded headless; a back end reads
// the same pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  Texture(int width, int height, std::uint8_t fill = 0);
  virtual ~Texture() = default;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Width() const { return width_; }
  int Height() const { return height_; }

  std::uint8_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  void SetPixel(int x, int y, std::uint8_t value) { pixels_[Index(x, y)] = value; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  void Fill(std::uint8_t value);

  // Bilinear read at (u, v) in 0..1 (clamped at the edges); pixel centres lie at (i + 0.5) / size.
  float Sample(float u, float v) const;
  // Copies another texture's pixels, resampled to this size.
  void CopyFrom(const Texture& source);

  // A binary grey image ("P5", maximum value 255; the file's first row is the top). Null and a
  // reason for anything else.
  static std::shared_ptr<Texture> FromPgm(const std::string& bytes, std::string* error = nullptr);
  std::string ToPgm() const;
  // Reads a grey image asset by path (with its extension); null, with a warning, when it is
  // missing or malformed.
  static std::shared_ptr<Texture> Load(const std::string& assetPath);

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

  std::string name_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// A texture that is drawn into. Temporary ones come from a pool and go back to it.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 0) : Texture(width, height), depth_(depthBits) {}
  int Depth() const { return depth_; }

  // A scratch texture of that size; give it back with ReleaseTemporary.
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
  // Temporaries handed out and not given back.
  static int TemporariesInUse();

 private:
  int depth_ = 0;
};

}  // namespace engine
