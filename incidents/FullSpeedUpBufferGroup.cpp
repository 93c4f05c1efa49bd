/*
 * Fills in the speed boost's kind and texts, and puts its marker on the riders when accepted.
 */
#include "incidents/FullSpeedUpBufferGroup.h"

FullSpeedUpBufferGroup::FullSpeedUpBufferGroup() {
  groupType = BufferGroupType::FullSpeedUp;
  PopupDescription = "1分钟内所有外卖员速度加20";
  PopupTitle = "全员加速";
}

void FullSpeedUpBufferGroup::GetBufferEffect() { Mark<Buffer>(RiderObjects(), "riders"); }
