#pragma once
// One clip of the video canvas: its own video player shows in its own image, and plays once it is first
// shown.
#include "features/VideoKind.h"
#include "platform/components/CanvasUI.h"
#include "platform/components/VideoPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class VideoManage : public engine::Component {
public:
  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::Ref<engine::CanvasImage> img;
  VideoKind videoKind = VideoKind::vk_end;  // not read

protected:
  void Awake() override;
  void Start() override;
};
