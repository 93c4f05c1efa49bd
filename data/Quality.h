#pragma once
// Quality of orders, riders, rider cards and delivery packs.
enum class Quality { Normal = 0, Advanced = 1, Rare = 2, Legend = 3, Hero = 4 };
