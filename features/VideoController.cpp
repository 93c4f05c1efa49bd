/*
 * Plays named lists of tutorial clips on one switcher. PlayGuideVideo looks the list up and starts
 * a coroutine, which shows each kind, starts its player and waits for it before going on. ShowKind
 * does the switching for both the lists and the end clip, and leaves the current player in vp,
 * which the wait reads.
 */
#include "features/VideoController.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"

void VideoController::Awake() { switcher = GetNode()->GetComponentInChildren<SimpleUI_Kv::WidgetSwitcher>(true); }

engine::VideoPlayer* VideoController::ShowKind(VideoKind kind) {
  if (switcher) switcher->SetActiveIndex(static_cast<int>(kind));
  // Searched after the switch, so that the player found belongs to the child now shown.
  vp = GetNode()->GetComponentInChildren<engine::VideoPlayer>();
  return vp.Get();
}

void VideoController::PlayGuideVideo(const std::string& v_name, bool /*isEnd*/) {
  isActive = true;
  auto it = V_Seq.find(v_name);
  if (it == V_Seq.end()) return;
  StartCoroutine(PlaySequence(it->second));
}

// The list is taken by value: the coroutine outlives the call that started it and must not depend
// on the map entry.
engine::Routine VideoController::PlaySequence(std::vector<VideoKind> kinds) {
  for (VideoKind kind : kinds) {
    engine::VideoPlayer* player = ShowKind(kind);
    if (!player) {
      engine::Log::Warning("VideoController: no video player shows clip kind " + std::to_string(static_cast<int>(kind)));
      // A kind without a player is skipped, and the rest of the list still plays.
      continue;
    }
    player->Play();
    // The routine is this component's: the predicate reads the member rather than holding a handle.
    co_yield engine::WaitUntil([this] { return !vp || vp->IsPaused(); });
  }
  isActive = false;
}

void VideoController::PlayEndVideo() { ShowKind(VideoKind::vk_end); }
