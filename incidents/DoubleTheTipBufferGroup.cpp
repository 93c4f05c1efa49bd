/*
 * Marks the resident objects with its own nested Buffer type, distinct from the other boosts'
 * markers.
 */
#include "incidents/DoubleTheTipBufferGroup.h"

DoubleTheTipBufferGroup::DoubleTheTipBufferGroup() {
  groupType = BufferGroupType::DoubleTheTip;
  PopupDescription = "1分钟内小费收益翻倍";
  PopupTitle = "小费收益翻倍";
}

void DoubleTheTipBufferGroup::GetBufferEffect() { Mark<Buffer>(ResidentObjects(), "residents"); }
