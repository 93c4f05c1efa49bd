#pragma once
// Textures and sounds handed to the toolkit. The native asset is the engine's; the toolkit only
// holds it and, when it destroys it, tells the owner through the release hook of its method.
#include <functional>
#include <memory>

namespace fgui {

enum class DestroyMethod { None, Destroy, Unload, Custom };

// One held asset; Dispose is idempotent.
template <class Tag>
class NAsset {
 public:
  using Native = std::shared_ptr<void>;
  using ReleaseHook = std::function<void(const Native&)>;

  NAsset(Native native, DestroyMethod method) : native_(std::move(native)), method_(method) {}
  ~NAsset() { Dispose(); }
  NAsset(const NAsset&) = delete;
  NAsset& operator=(const NAsset&) = delete;

  const Native& nativeAsset() const { return native_; }
  DestroyMethod destroyMethod() const { return method_; }
  bool disposed() const { return disposed_; }
  void Dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (method_ == DestroyMethod::Custom && native_ && CustomDestroyMethod()) CustomDestroyMethod()(native_);
    native_.reset();
  }

  // The hook that releases assets given with DestroyMethod::Custom.
  static ReleaseHook& CustomDestroyMethod() {
    static auto* hook = new ReleaseHook;  // assets may be released during exit
    return *hook;
  }

 private:
  Native native_;
  DestroyMethod method_;
  bool disposed_ = false;
};

struct TextureTag {};
struct AudioClipTag {};
using NTexture = NAsset<TextureTag>;
using NAudioClip = NAsset<AudioClipTag>;

}  // namespace fgui
