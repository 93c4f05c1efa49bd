#pragma once
// "The most recently created live one" for per-engine services: a member of the service links
// it into a chain on construction and unlinks it on destruction, in any order.
namespace engine {

template <typename T>
class CurrentInstance {
public:
  explicit CurrentInstance(T* self) : self_(self), previous_(Top()) { Top() = this; }
  ~CurrentInstance() {
    if (Top() == this) {
      Top() = previous_;
      return;
    }
    for (CurrentInstance* n = Top(); n; n = n->previous_)
      if (n->previous_ == this) {
        n->previous_ = previous_;
        return;
      }
  }
  CurrentInstance(const CurrentInstance&) = delete;
  CurrentInstance& operator=(const CurrentInstance&) = delete;

  static T* Get() { return Top() ? Top()->self_ : nullptr; }

private:
  static CurrentInstance*& Top() {
    static CurrentInstance* top = nullptr;
    return top;
  }
  T* self_;
  CurrentInstance* previous_;
};

}  // namespace engine
