// A town switch in the booted game while one boost drains and another offer's popup is open: both end
// with the old main screen, and the new town's service starts with no offers.
#ifdef MORVENFOLD_UI_VIEWS
#include <gtest/gtest.h>

#include <memory>

#include "foundation/RpcInvoke.h"
#include "foundation/SceneHelper.h"
#include "incidents/BufferGroupBase.h"
#include "incidents/BufferSubSystem.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "tests/foundation/BootWorld.h"
#include "views/BUFF/UI_BuffWindowPopup.h"

TEST(BoostTownSwitch, TheOffersAndTheirRoutinesEndWithTheirTown) {
  BootWorld world{"boostswitch"};
  world.OpenBootScene();
  ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded(); }));
  world.Run(0.5f);
  engine::Ref<BufferSubSystem> service = BufferSubSystem::Instance();
  ASSERT_TRUE(service);
  ASSERT_TRUE(world.RunUntil([&] { return service->activeBufferGroups.size() == 2; }, 30));

  auto running = std::dynamic_pointer_cast<BufferGroupBase>(service->activeBufferGroups[0]);
  auto open = std::dynamic_pointer_cast<BufferGroupBase>(service->activeBufferGroups[1]);
  ASSERT_TRUE(running && open);
  running->BufferIcon()->onClick.Call();
  running->PopupPanel->m_BuffWindow->m_BtnReceive->view->asButton()->FireClick(false);
  ASSERT_EQ(running->State(), BufferState::Running);
  open->BufferIcon()->onClick.Call();
  auto popup = open->PopupPanel->view;
  std::weak_ptr<BufferGroupBase> weakRunning = running, weakOpen = open;
  running.reset();
  open.reset();

  engine::LogCapture log;
  RpcInvoke::StartLoadLevel("Sanya");
  ASSERT_TRUE(world.RunUntil([&] { return world.LevelLoaded() && SceneHelper::Instance()->curScene == "Sanya"; }));
  world.Run(0.5f);
  EXPECT_FALSE(service) << "the old service went with its main screen";
  EXPECT_TRUE(weakRunning.expired());
  EXPECT_TRUE(weakOpen.expired());
  EXPECT_TRUE(popup->IsDisposed()) << "no popup of the old town over the new one";
  BufferSubSystem* fresh = BufferSubSystem::Instance();
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->activeBufferGroups.empty());
  world.Run(70);  // past the old drain's minute: under the sanitizer, a touch of the old screen shows here
  EXPECT_EQ(log.Count("Boost ended"), 0u);
  EXPECT_EQ(log.Count("[error]"), 0u);
}

#endif
