/*
 * Marks the headquarters object instead of the residents, with type and popup texts fixed at
 * construction.
 */
#include "incidents/DoubledExperienceBufferGroup.h"

DoubledExperienceBufferGroup::DoubledExperienceBufferGroup() {
  groupType = BufferGroupType::DoubledExperience;
  PopupDescription = "1分钟内经验收益翻倍";
  PopupTitle = "经验收益翻倍";
}

void DoubledExperienceBufferGroup::GetBufferEffect() { Mark<Buffer>(HeadquartersObject(), "headquarters"); }
