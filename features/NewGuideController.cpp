/*
 * Drives the first-run guide through a counter, stagetIndex, that typing and taps push from 0 to 4
 * in turn. StageRoutine polls it and starts the next typing or installs the next tap handler; each
 * finished text and each accepted tap adds one. At 4 the task button has been brought forward, and
 * its press, arriving through MainLineTaskController::postStage2_2, sets the second flag and
 * clears the guide away.
 */
#include "features/NewGuideController.h"

#include "data/GlobalDataManager.h"
#include "features/TextCharacters.h"
#include "foundation/MainLineTaskController.h"
#include "foundation/MainPageController.h"
#include "foundation/ResLoadManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UI.h"

namespace {
// The task line shows 任务 (characters 12 and 13) in blue.
constexpr std::size_t kColourFrom = 12, kColourTo = 14;
}  // namespace

std::vector<std::string> NewGuideController::Characters(const std::string& text) { return TextCharacters(text); }

void NewGuideController::Start() {
  if (!View || !View->view) {
    engine::Log::Warning("NewGuideController: no dialogue box; the guide does not run");
    return;
  }
  if (View->m_text) m_Text = View->m_text->m_text;
  switchController = View->m_c1;
  if (switchController && switchController->pageCount() > 1) switchController->SetSelectedIndex(1);
  // Remembered before Stage2Handler moves the button, so PostStage2_2 can put it back among its
  // siblings.
  if (TaskBtn)
    if (auto parent = TaskBtn->parent()) OrginIndex = parent->GetChildIndex(TaskBtn);
  GetNode()->GetEngine()->StartTask(StageRoutine(), this);
  engine::Log::Info("Guide: started");
  // The task button ends the guide.
  engine::Ref<NewGuideController> self = this;
  MainLineTaskController::postStage2_2 = [self] {
    if (self) self->PostStage2_2();
  };
}

void NewGuideController::OnDestroy() {
  // A guide that is gone ends nothing; the next level's guide sets its own.
  MainLineTaskController::postStage2_2 = nullptr;
}

engine::Task NewGuideController::StageRoutine() {
  GetNode()->GetEngine()->StartTask(TypeText(kGreeting, false), this);
  while (stagetIndex < 1) co_await engine::Delay{kStagePoll};
  // Set only once the greeting is fully typed, so a tap during typing cannot skip a stage.
  if (View && View->view) View->view->onClick.Set([this] { Stage1Handler(); });
  while (stagetIndex < 2) co_await engine::Delay{kStagePoll};
  GetNode()->GetEngine()->StartTask(TypeText(kTaskLine, true), this);
  while (stagetIndex < 3) co_await engine::Delay{kStagePoll};
  if (View && View->view) View->view->onClick.Set([this] { Stage2Handler(); });
  while (stagetIndex < 4) co_await engine::Delay{kStagePoll};
}

engine::Task NewGuideController::TypeText(std::string text, bool withTaskColour) {
  // The greeting is still in the field; without this the task line would be typed on behind it.
  if (withTaskColour && m_Text) m_Text->SetText("");
  const auto chars = Characters(text);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    co_await engine::Delay{Speed};
    if (!m_Text) continue;
    std::string shown = m_Text->text();
    // The tags go in just before characters 12 and 14, so 12 and 13 alone are blue; the six
    // leading spaces of kTaskLine count, and a change to that text must move these positions.
    if (withTaskColour && i == kColourFrom) shown += "[color=#0033ff]";
    if (withTaskColour && i == kColourTo) shown += "[/color]";
    m_Text->SetText(shown + chars[i]);
  }
  // Counts even when there is no text field, so the guide goes on: 0 to 1 after the greeting, 2 to
  // 3 after the task line.
  ++stagetIndex;
}

void NewGuideController::Stage1Handler() {
  GlobalDataManager::GlobalData().IsNewGuide_1 = true;
  GlobalDataManager::SetDirty();  // a quit right after the tap keeps it
  ++stagetIndex;
  // Removing the handler keeps a second tap from adding another stage while the task line is
  // typed.
  if (View && View->view) View->view->onClick.Clear();
  engine::Log::Info("Guide: greeting read");
}

void NewGuideController::Stage2Handler() {
  if (View) {
    if (View->m_assistant) View->m_assistant->Dispose();
    if (View->m_TheNameBox) View->m_TheNameBox->Dispose();
    if (View->m_TheTextBox) View->m_TheTextBox->Dispose();
    if (View->m_name) View->m_name->Dispose();
    if (View->m_text) View->m_text->Dispose();
  }
  engine::Node* anchor = GetNode()->GetEngine()->Find("BtnTask");
  auto tpl = ResLoadManager::Instance()->GetPrefab(kClickEffect);
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  if (anchor && tpl && loader) x = loader->Instantiate(*tpl, anchor, false);
  else engine::Log::Warning(std::string("Guide: no click effect ") + kClickEffect + " on the task button");
  // A later sibling is drawn on top in FairyGUI, so the high index brings the button above its
  // siblings.
  if (TaskBtn)
    if (auto parent = TaskBtn->parent()) parent->SetChildIndex(TaskBtn, 100);
  ++stagetIndex;
  if (View && View->view) View->view->onClick.Clear();
  engine::Log::Info("Guide: pointing at the task button");
}

void NewGuideController::PostStage2_2() {
  // A second press does nothing, so the widgets are not disposed twice.
  if (ended_) return;
  // Until the last tap has brought the task button forward, the backdrop is meant to cover it; a press
  // that reaches it anyway leaves the guide where it is.
  if (stagetIndex < 4) {
    engine::Log::Info("Guide: the task button is pressed before the guide points at it; the guide goes on");
    return;
  }
  ended_ = true;
  if (x) x->SetActive(false);
  GlobalDataManager::GlobalData().IsNewGuide_2 = true;
  GlobalDataManager::SetDirty();  // a quit right after the guide does not repeat it
  if (TaskBtn)
    if (auto parent = TaskBtn->parent()) parent->SetChildIndex(TaskBtn, OrginIndex);
  if (View) View->Dispose();
  if (auto widget = MainPageController::maintableWidget.lock(); widget && widget->m_n38) widget->m_n38->Dispose();
  engine::Log::Info("Guide: done");
}
