/*
 * Keeps one process-wide table of layer names, filled with defaults on first use and guarded by a
 * mutex for both lookups and renames. The name search runs upwards by index, so when two layers
 * share a name the lowest index wins.
 */
#include "platform/core/Layers.h"

#include <array>
#include <mutex>

namespace engine {
namespace {

struct Table {
  std::mutex mutex;
  std::array<std::string, Layers::kCount> names;
  Table() {
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    names[8] = "FUI";
    names[9] = "TFUI";
    names[10] = "BFUI";
    names[11] = "公司内部";
    names[12] = "MergeGame";
  }
};

Table& Get() {
  static Table t;
  return t;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  Table& t = Get();
  std::lock_guard lock(t.mutex);
  for (int i = 0; i < kCount; ++i)
    if (!t.names[i].empty() && t.names[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  Table& t = Get();
  std::lock_guard lock(t.mutex);
  // Returned by value, so the copy is made while the lock is held and a later Define cannot change
  // it.
  return t.names[layer];
}

bool Layers::Define(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return false;
  Table& t = Get();
  std::lock_guard lock(t.mutex);
  t.names[layer] = std::move(name);
  return true;
}

}  // namespace engine
