#pragma once
// The typing effect of a canvas dialogue: each time the dialogue is shown, its child text "Decs" is
// emptied and its content typed into it one character every charsPerSeconds seconds of game time,
// the first character in the first frame.
#include <string>
#include <vector>

#include "platform/components/CanvasUI.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class TextType : public engine::Component {
public:
  static constexpr const char* kTextName = "Decs";

  int i = 0;                    // counts the enablings; the first takes the content from the text
  float charsPerSeconds = 0.2f;  // seconds per character
  std::string content;
  engine::Ref<engine::CanvasText> decs;
  float timer = 0;
  int currentPos = 0;
  bool isActive = false;
  engine::Ref<engine::CanvasButton> btn;  // not read

  void SetDescContent(const std::string& text) { content = text; }
  void TyperEffect() { isActive = true; }

protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

private:
  void Finish();
};
