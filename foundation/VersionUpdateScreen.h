#pragma once
// What the update controller does with its screen, so that the controller runs against the real
// package views or a test double. VersionUpdateScreen is the real one: the "VersionUpdate"
// component of the built-in package "fui/VersionUpdate" on a screen panel of the object
// "VersionUpdate".
#include "platform/core/Node.h"
#include "platform/core/Object.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace VersionUpdate {
class UI_VersionUpdate;
}

class IVersionUpdateScreen {
public:
  virtual ~IVersionUpdateScreen() = default;
  virtual void SetProgress(float barValue) = 0;  // 0 to 100
  virtual void ShowTextImage(int number) = 0;
  virtual void SelectPage(int page) = 0;  // 0: progress, 1: the update question
  // Each replaces the button's click handlers.
  virtual void SetChoiceHandlers(std::function<void()> ok, std::function<void()> cancel) = 0;
  virtual void Hide() = 0;
  virtual void RemovePackage() = 0;
  virtual void Destroy() = 0;
};

class VersionUpdateScreen : public IVersionUpdateScreen {
public:
  static constexpr const char* kPackagePath = "fui/VersionUpdate";

  // Registers the built-in package (below <assetRoot>/Resources when no asset reader is set up)
  // and shows the screen.
  explicit VersionUpdateScreen(const std::filesystem::path& assetRoot);
  ~VersionUpdateScreen() override;

  void SetProgress(float barValue) override;
  void ShowTextImage(int number) override;
  void SelectPage(int page) override;
  void SetChoiceHandlers(std::function<void()> ok, std::function<void()> cancel) override;
  void Hide() override;
  void RemovePackage() override;
  void Destroy() override;

  engine::Node* Object() const { return fui_.Get(); }
  const std::shared_ptr<VersionUpdate::UI_VersionUpdate>& View() const { return view_; }

private:
  std::string packageFile_;
  engine::Ref<engine::Node> fui_;
  std::shared_ptr<VersionUpdate::UI_VersionUpdate> view_;
};
