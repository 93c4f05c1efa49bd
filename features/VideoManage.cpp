/*
 * Pairs a video player with the image on the same node, then starts playback in Start, after Awake
 * has made the link. A target image that is already set is kept.
 */
#include "features/VideoManage.h"

#include "platform/core/Node.h"

void VideoManage::Awake() {
  videoPlayer = GetNode()->GetComponent<engine::VideoPlayer>();
  img = GetNode()->GetComponent<engine::CanvasImage>();
  if (videoPlayer && img && !videoPlayer->targetImage) videoPlayer->targetImage = img;
}

void VideoManage::Start() {
  if (videoPlayer) videoPlayer->Play();
}
