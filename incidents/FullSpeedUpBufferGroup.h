#pragma once
// The boost "全员加速": every rider runs faster while its marker lives.
// Only the objects there at acceptance are marked.
#include <string>

#include "incidents/BufferGroupBase.h"
#include "incidents/ClickBuffer.h"

class FullSpeedUpBufferGroup : public BufferGroupBase {
public:
  // Its marker; the code that reads the boost tests for it.
  class Buffer : public ClickBuffer {};

  FullSpeedUpBufferGroup();
  std::string iconUrl() const override { return "ui://BUFF/FullSpeedUpImg"; }
  std::string animUrl() const override { return "ui://BUFF/tips_speed"; }
  void GetBufferEffect() override;
};
