#pragma once
// The boost "经验收益翻倍": the headquarters earns twice the experience (orders counted) while its marker lives.
// Only the objects there at acceptance are marked.
#include <string>

#include "incidents/BufferGroupBase.h"
#include "incidents/ClickBuffer.h"

class DoubledExperienceBufferGroup : public BufferGroupBase {
public:
  // Its marker; the code that reads the boost tests for it.
  class Buffer : public ClickBuffer {};

  DoubledExperienceBufferGroup();
  std::string iconUrl() const override { return "ui://BUFF/ExperienceDoubledImg"; }
  std::string animUrl() const override { return "ui://BUFF/tips_experience"; }
  void GetBufferEffect() override;
};
