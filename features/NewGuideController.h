#pragma once
// The first-run guide on the main screen: an assistant types a greeting and, after a tap, a line that
// points at the main-line task button; a second tap clears the box, brings the task button to the
// front with a click effect on it, and the task button's press ends the guide.
#include <memory>
#include <string>

#include "foundation/ui/IBindable.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "views/NewGuide/UI_DialogBox.h"

namespace fgui {
class Controller;
class GComponent;
class GRichTextField;
}  // namespace fgui
namespace engine {
class Node;
}

class NewGuideController : public engine::Component, public ViewBindable<NewGuide::UI_DialogBox> {
public:
  static constexpr const char* kGreeting = "      老板你来了！今天是咱们外卖公司开业第一天，由我带你熟悉一下营业流程哟~";
  static constexpr const char* kTaskLine = "      完成左下角的任务，就可以轻松把公司发展壮大。加油！";
  static constexpr const char* kClickEffect = "Effect/Particle/P_Dianji_V_UI";
  static constexpr float kStagePoll = 0.3f;

  float Speed = 0.01f;  // seconds per typed character
  std::shared_ptr<fgui::GRichTextField> m_Text;
  std::shared_ptr<fgui::Controller> switchController;
  int stagetIndex = 0;
  std::shared_ptr<NewGuide::UI_DialogBox> View;
  std::shared_ptr<fgui::GComponent> TaskBtn;
  int OrginIndex = 0;
  engine::Ref<engine::Node> x;  // the click effect on the task button

  void SetTaskBtn(std::shared_ptr<fgui::GComponent> btn) { TaskBtn = std::move(btn); }
  void Bind(std::shared_ptr<NewGuide::UI_DialogBox> frame) override { View = std::move(frame); }
  std::shared_ptr<NewGuide::UI_DialogBox> RealView() const override { return View; }

  // Ends the guide; the task button calls it when pressed while the guide's second flag is unset. A
  // press before the guide points at the button (stage 4) changes nothing.
  void PostStage2_2();

  // The characters of a UTF-8 text, one string each.
  static std::vector<std::string> Characters(const std::string& text);

protected:
  void Start() override;
  void OnDestroy() override;

private:
  engine::Task StageRoutine();
  engine::Task TypeText(std::string text, bool withTaskColour);
  void Stage1Handler();
  void Stage2Handler();
  bool ended_ = false;
};
