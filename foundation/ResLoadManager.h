#pragma once
// The single entry to assets under "Assets/Package/", the persistent "GlobalObject", the
// background-music switch and the boot preload.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CoreInitable.h"
#include "foundation/Initable.h"
#include "foundation/LogSection.h"
#include "foundation/ResLoaderHelper.h"
#include "foundation/Singleton.h"
#include "foundation/ComponentText.h"
#include "platform/assets/Assets.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/scene/SceneFile.h"

class ResLoadManager : public Singleton<ResLoadManager>, public CoreInitable {
public:
  ResLoadManager();

  std::vector<std::string> fontnames;
  std::shared_ptr<ResLoaderHelper> resLoaderHelper;
  std::function<void(const std::string&)> OnWorkDoneEvent;
  engine::Ref<engine::AudioSource> bgmSound;
  engine::Ref<engine::Node> GlobalObject;

  void CoreInit() override;

  static constexpr const char* kRoot = "Assets/Package/";

  // Object template / material by path without extension; none for an empty or missing path.
  std::shared_ptr<const engine::SceneDocument> GetPrefab(const std::string& path);
  std::shared_ptr<const engine::Asset> GetMat(const std::string& path);

  // Any asset by path with its extension, as a T; none (and a warning) when missing or not a T.
  template <typename T>
  std::shared_ptr<T> GetAsset(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string full = kRoot + path;
    std::shared_ptr<T> typed;
    if (auto asset = engine::Assets::Global().Load(full, engine::AssetType::Any)) typed = As<T>(asset);
    if (!typed) LogSection::LogWarning("找不到资源" + full, LogSection::kLoadingPhase);
    return typed;
  }

  void EnableBGM(bool enable);
  bool IsBGMEnable() const;

  template <typename T>
  T* AddComponent() {
    engine::Node* host = Host();
    return host ? host->AddComponent<T>() : nullptr;
  }
  template <typename T>
  T* GetComponent() {
    engine::Node* host = Host();
    return host ? host->GetComponent<T>() : nullptr;
  }
  template <typename T>
  T* GetOrAddComponent() {
    if (T* existing = GetComponent<T>()) return existing;
    T* added = AddComponent<T>();
    if (auto* initable = dynamic_cast<Initable*>(added)) {
      initable->Init();
      engine::Log::Info("[ResLoadManager.GlobalObject.GetOrAddComponent] " + ComponentText(added) +
                        "--------------Init");
    }
    return added;
  }

  void PreLoad();

private:
  template <typename T>
  static std::shared_ptr<T> As(const std::shared_ptr<const engine::Asset>& asset) {
    if constexpr (std::is_same_v<T, const engine::Asset>) {
      return asset;
    } else {
      return T::FromText(asset->Text());
    }
  }
  // "GlobalObject", made again if a test or shutdown destroyed it.
  engine::Node* Host();
  std::shared_ptr<const engine::Asset> Typed(const std::string& path, engine::AssetType type);
  void Watcher_OnWorkDoneEvent();
};
