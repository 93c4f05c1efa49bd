#pragma once
// Named layers (0..31), shared by every engine instance like the project's layer table.
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  // Index of a layer name, -1 when unknown.
  static int NameToLayer(std::string_view name);
  // Name of a layer index, empty when unnamed or out of range.
  static std::string LayerToName(int layer);
  // Names (or renames) a layer; false when the index is out of range.
  static bool Define(int layer, std::string name);
  static constexpr int kCount = 32;
  static int GetMask(std::string_view name) {
    int l = NameToLayer(name);
    return l < 0 ? 0 : (1 << l);
  }
};

}  // namespace engine
