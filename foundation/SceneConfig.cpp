/*
 * Holds the constant town order, room start levels and bubble rotations.
 */
#include "foundation/SceneConfig.h"

const std::vector<std::string> SceneConfig::SceneList = {"shipin", "Sanya", "Haerbin", "wulumuqi", "Shanghai"};

// Only Management starts at level 1. The map is const, so it is read with find or at, not with
// square brackets.
const std::map<RoomBase::RoomType, int> SceneConfig::LevelMap = {
    {RoomBase::RoomType::Management, 1}, {RoomBase::RoomType::Reception, 0}, {RoomBase::RoomType::Train, 0},
    {RoomBase::RoomType::Hr, 0},         {RoomBase::RoomType::Research, 0},  {RoomBase::RoomType::Sofa, 0},
    {RoomBase::RoomType::Arcade, 0},     {RoomBase::RoomType::Sauna, 0},     {RoomBase::RoomType::Spa, 0},
};

// The towns share the -40.5 pitch and differ only in yaw.
const std::map<std::string, engine::Vector3> SceneConfig::SceneUiRot = {
    {"shipin", {-40.5f, 180.0f, 0.0f}}, {"Haerbin", {-40.5f, -7.0f, 0.0f}},   {"Sanya", {-40.5f, 0.0f, 0.0f}},
    {"wulumuqi", {-40.5f, 0.0f, 0.0f}}, {"Shanghai", {-40.5f, 180.0f, 0.0f}},
};
