#pragma once
// What the bears and the trucks share: the branches' own objects and copies of a template.
#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace AdvertScenery {

// The direct child of that name, or null.
engine::Node* DirectChild(const engine::Node* parent, const std::string& name);
// The area object "区域<n>" of the town, or null.
engine::Node* Area(int n);
// A copy of the template below Assets/Package/, made under the parent and named; null (and a warning)
// without the template.
engine::Node* Copy(const char* path, engine::Node* parent, const std::string& name);

// For each branch of the town in order without a direct child named its name + suffix: make(branch,
// that name, n), n counting from 1 the copies made. A make that fails ends the walk.
void ForEachBranchWithout(const std::string& suffix,
                          const std::function<bool(engine::Node* branch, const std::string& name, int n)>& make);

}  // namespace AdvertScenery
