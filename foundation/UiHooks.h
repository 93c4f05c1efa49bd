#pragma once
// What level loading and the preload ask of the UI toolkit and the UI package manager, in one place.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Asset;
class Camera;
}  // namespace engine
class ResLoaderHelper;

class UiHooks {
public:
  // The cloud transition's view.
  class CloudView {
  public:
    virtual ~CloudView() = default;
    virtual void SetBar(int value) = 0;
    virtual void SelectDonePage() = 0;
    virtual void Dispose() = 0;
  };

  // The cloud's package: the transition adds it each time it starts (a level opened before the boot
  // preload has no packages yet); an added package answers at once.
  static const char* const kCloudLoadingPackage;
  // Null when the package is not registered.
  static std::shared_ptr<CloudView> CreateCloudLoading(bool toTown);
  // The UI cameras and the content scale of the boot.
  static void CheckMainCamera();
  static engine::Camera* CheckTopCamera(const std::string& name, const std::string& layer, int depth, bool depthOnly);
  static void SetContentScale(int width, int height);
  static void SetWorldHitTestCamera(engine::Camera* camera);

  // Preload jobs.
  // Packages name their fonts; a font whose file could not be read is still registered, without a native font.
  static void RegisterFont(const std::string& name, std::shared_ptr<const engine::Asset> font);
  static bool HasFont(const std::string& name, bool* withNativeFont = nullptr);
  static void PreLoadPackages(ResLoaderHelper& helper);
  static void AddPackageAsync(const std::string& descFilePath, std::function<void(const std::string&)> done,
                              std::function<void(const std::string& why)> failed);
  static void RecordLoadedPackage(const std::string& entry);
  static const std::vector<std::string>& PackageList();

  // The main screen, the town map and the offline-earnings panel of a loaded level.
  static void LoadLevelUi();
};
