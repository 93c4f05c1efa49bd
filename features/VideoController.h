#pragma once
// The tutorial's video canvas: a switcher over one child per clip kind, each with its video player.
// A named list of kinds plays its clips one after another, each to its end.
#include <map>
#include <string>
#include <vector>

#include "features/VideoKind.h"
#include "foundation/ui/SimpleUI.h"
#include "platform/components/VideoPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class VideoController : public engine::Component {
public:
  engine::Ref<SimpleUI_Kv::WidgetSwitcher> switcher;
  std::map<std::string, std::vector<VideoKind>> V_Seq;  // filled by whoever scripts the tutorial
  engine::Ref<engine::VideoPlayer> vp;
  bool isActive = false;

  // Plays the clips of the list named v_name in order; isActive stays true until the last has ended.
  void PlayGuideVideo(const std::string& v_name, bool isEnd);
  // Shows the end clip's child without starting it.
  void PlayEndVideo();

protected:
  void Awake() override;

private:
  engine::Routine PlaySequence(std::vector<VideoKind> kinds);
  // Shows the child of a kind and takes the video player of what is shown.
  engine::VideoPlayer* ShowKind(VideoKind kind);
};
