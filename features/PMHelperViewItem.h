#pragma once
// One row of the developer panel: up to two text fields and two buttons laid out left to right.
// Both buttons hand the fields' texts at the press to their callbacks.
#include <string>

#include "features/PMHelperGui.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

class ViewItem {
public:
  using OnButton = engine::Event<const std::string&, const std::string&>;

  std::string label, label2;
  std::string buttonStr1, buttonStr2, buttonStr3;
  bool bShow1 = false, bShow2 = false, bShow3 = false;
  engine::Vector2 spos;
  engine::Vector2 ssize;
  float sx = 0, sy = 0;
  OnButton OnButtonEvent;
  OnButton OnButtonEvent1;

  // The first button's caption: its two captions with the fields' current texts.
  std::string Caption() const;

  void Show(PMHelperGui& gui);
  void AddText(PMHelperGui& gui, std::string& txt);
  void AddButton(PMHelperGui& gui, const std::string& txt);
  void AddButton1(PMHelperGui& gui, const std::string& txt);
  // Width of a field or button for a text: 15 per character and 15 more.
  static float getTextLen(const std::string& txt);

private:
  bool Button(PMHelperGui& gui, const std::string& txt);
};
