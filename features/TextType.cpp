/*
 * Types a text out by rebuilding its visible part from whole characters. OnEnable empties the text
 * and restarts the count, Update adds the characters that are due, and Finish puts in the full
 * content and stops.
 */
#include "features/TextType.h"

#include "features/TextCharacters.h"
#include "foundation/ui/SimpleUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

void TextType::Awake() { decs = SimpleUI_Kv::Utils::FindComponentInChildren<engine::CanvasText>(GetNode(), kTextName); }

void TextType::OnEnable() {
  if (!decs) Awake();
  // Later enablings keep the content, since the text may by then be only partly typed.
  if (i++ == 0 && decs) content = decs->text;
  if (decs) decs->text.clear();
  isActive = true;
  timer = charsPerSeconds;
  currentPos = 0;
}

void TextType::Update() {
  if (!isActive) return;
  // No time per character would never count down: the whole text shows at once.
  if (!(charsPerSeconds > 0)) return Finish();
  timer += GetNode()->GetEngine()->DeltaTime();
  const std::vector<std::string> chars = TextCharacters(content);
  // A long frame catches up: at 0.2 s per character, a timer of 0.7 takes three steps and keeps
  // 0.1.
  while (timer > charsPerSeconds) {
    timer -= charsPerSeconds;
    ++currentPos;
    if (currentPos >= static_cast<int>(chars.size())) return Finish();
    std::string shown;
    for (int k = 0; k < currentPos; ++k) shown += chars[k];
    if (decs) decs->text = shown;
  }
}

void TextType::Finish() {
  isActive = false;
  timer = charsPerSeconds;
  currentPos = 0;
  if (decs) decs->text = content;
}
