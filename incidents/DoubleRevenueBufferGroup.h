#pragma once
// The boost "外卖收益翻倍": every residential building pays twice the delivery income while its marker lives.
// Only the objects there at acceptance are marked.
#include <string>

#include "incidents/BufferGroupBase.h"
#include "incidents/ClickBuffer.h"

class DoubleRevenueBufferGroup : public BufferGroupBase {
public:
  // Its marker; the code that reads the boost tests for it.
  class Buffer : public ClickBuffer {};

  DoubleRevenueBufferGroup();
  std::string iconUrl() const override { return "ui://BUFF/DoubleRevenueImg"; }
  std::string animUrl() const override { return "ui://BUFF/tips_TakeOutProceeds"; }
  void GetBufferEffect() override;
};
