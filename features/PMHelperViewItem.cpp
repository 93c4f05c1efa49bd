/*
 * Draws a panel row from left to right. Show puts the cursor sx back to spos, and each field or
 * button moves it on by its own width. A press raises that button's event with both texts, shown
 * or not.
 */
#include "features/PMHelperViewItem.h"

std::string ViewItem::Caption() const { return buttonStr1 + label + " " + buttonStr2 + label2; }

void ViewItem::Show(PMHelperGui& gui) {
  sx = spos.x;
  sy = spos.y;
  if (bShow1) AddText(gui, label);
  if (bShow2) AddText(gui, label2);
  AddButton(gui, Caption());
  if (bShow3) AddButton1(gui, buttonStr3);
}

void ViewItem::AddText(PMHelperGui& gui, std::string& txt) {
  const float width = getTextLen(txt);
  gui.TextField(engine::Rect(sx, sy, width, ssize.y / 2), txt);
  sx += width;
}

bool ViewItem::Button(PMHelperGui& gui, const std::string& txt) {
  const float width = getTextLen(txt);
  const bool pressed = gui.Button(engine::Rect(sx + 10, sy, width, ssize.y), txt);
  sx += 10 + width;
  return pressed;
}

// The callbacks get copies: a handler may edit the fields it is handed.
void ViewItem::AddButton(PMHelperGui& gui, const std::string& txt) {
  if (Button(gui, txt)) OnButtonEvent.Raise(std::string(label), std::string(label2));
}

void ViewItem::AddButton1(PMHelperGui& gui, const std::string& txt) {
  if (Button(gui, txt)) OnButtonEvent1.Raise(std::string(label), std::string(label2));
}

float ViewItem::getTextLen(const std::string& txt) {
  // Characters, not bytes: the captions are mostly Chinese.
  int chars = 0;
  // Continuation bytes, 10xxxxxx in binary, are skipped: two Chinese characters of three bytes
  // each count as 2, so the width is 2 * 15 + 15 = 45.
  for (unsigned char c : txt)
    if ((c & 0xC0) != 0x80) ++chars;
  return static_cast<float>(chars) * 15 + 15;
}
