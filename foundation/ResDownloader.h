#pragma once
// The game's driver of the asset-bundle loader: checks the server's manifest, asks the player when
// there is something new, downloads with up to three retries, and ends every path in OnComplete.
#include "platform/bundles/BundleUpdater.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string>

class ResDownloader : public engine::Component {
public:
  engine::Event<bool> OnComplete;
  engine::Event<const std::string&> OnShowUpdateChoiceDialog;

  std::shared_ptr<engine::ManifestUpdate> updateAsync;
  std::string downloadURL;
  bool isChoice = false;
  bool isChoiceOK = false;
  int maxTryCount = 3;
  int curTryCount = 0;
  std::shared_ptr<engine::BundleOperation> currentOp;
  float progressVal = 0;

  // The download server's base URL (a setting ending in "/Bundles/"; empty = offline).
  static void SetServerUrl(std::string url);
  static std::string ServerUrl();

  // Starts the check. The progress bar of the caller is not used.
  void StartUp();
  void PostShowUpdateChoiceDialogResult(bool isOk);
  float GetProgress() const;

  // The loader in use (made at start-up over the active bundle store).
  engine::BundleUpdater* Loader() const { return loader_.get(); }

protected:
  void OnDestroy() override;

private:
  engine::Routine CheckUpdate();
  void Complete();

  std::unique_ptr<engine::BundleUpdater> loader_;
};
