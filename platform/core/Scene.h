#pragma once
// A loaded scene: a named container of root objects. Created, activated and unloaded through the
// engine; reach it through Ref<Scene> across frames.
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class Node;
class Engine;

class Scene final : public Object {
 public:
  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }
  // True from creation until unload.
  bool IsLoaded() const { return loaded_; }
  // The keep-alive container of objects that survive single-mode switches.
  bool IsKeepAlive() const { return keepAlive_; }
  int BuildIndex() const { return buildIndex_; }
  void SetBuildIndex(int i) { buildIndex_ = i; }
  std::size_t RootCount() const { return roots_.size(); }
  const std::vector<Node*>& Roots() const { return roots_; }
  Engine* GetEngine() const { return engine_; }

 private:
  friend class Engine;
  friend class Node;
  Scene(Engine* engine, std::string name, std::string path)
      : engine_(engine), name_(std::move(name)), path_(std::move(path)) {}
  void RemoveRoot(Node* n);

  Engine* engine_;
  std::string name_;
  std::string path_;
  bool loaded_ = true;
  bool keepAlive_ = false;
  int buildIndex_ = -1;
  std::vector<Node*> roots_;
};

}  // namespace engine
