#pragma once
// The boost "小费收益翻倍": every residential building drops tip coins worth twice as much while its marker lives.
// Only the objects there at acceptance are marked.
#include <string>

#include "incidents/BufferGroupBase.h"
#include "incidents/ClickBuffer.h"

class DoubleTheTipBufferGroup : public BufferGroupBase {
public:
  // Its marker; the code that reads the boost tests for it.
  class Buffer : public ClickBuffer {};

  DoubleTheTipBufferGroup();
  std::string iconUrl() const override { return "ui://BUFF/DoubleTheTipImg"; }
  std::string animUrl() const override { return "ui://BUFF/tips_GoldCoinIncome"; }
  void GetBufferEffect() override;
};
