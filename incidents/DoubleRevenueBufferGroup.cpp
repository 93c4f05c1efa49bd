/*
 * Sets the popup texts at construction and marks the resident objects when the boost is applied.
 */
#include "incidents/DoubleRevenueBufferGroup.h"

DoubleRevenueBufferGroup::DoubleRevenueBufferGroup() {
  groupType = BufferGroupType::DoubleRevenue;
  PopupDescription = "1分钟内外卖收益翻倍";
  PopupTitle = "外卖收益翻倍";
}

void DoubleRevenueBufferGroup::GetBufferEffect() { Mark<Buffer>(ResidentObjects(), "residents"); }
