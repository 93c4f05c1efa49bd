#pragma once
// The tutorial's video clips; a kind is the index of the switcher child that holds its clip.
enum class VideoKind { vk_end = 0, vk_Happy = 1, vk_idle = 2, vk_start = 3, vk_Tanshou = 4, vk_Guide = 5 };
