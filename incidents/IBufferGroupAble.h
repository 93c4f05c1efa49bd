#pragma once
// One boost offer as the boost service and the main screen's icon list see it: its kind, its state and
// the icon it shows in the list. The four kinds and their popups come with the boosts.
#include <cstdint>
#include <memory>

namespace fgui {
class GComponent;
}

enum class BufferGroupType : std::int32_t { DoubledExperience = 0, DoubleRevenue = 1, FullSpeedUp = 2, DoubleTheTip = 3 };
enum class BufferState : std::int32_t { Idle = 0, Running = 1 };

class IBufferGroupAble {
public:
  virtual ~IBufferGroupAble() = default;
  virtual BufferGroupType GroupType() const = 0;
  virtual void SetGroupType(BufferGroupType type) = 0;
  // The offer's icon component, placed in the main screen's boost list.
  virtual std::shared_ptr<fgui::GComponent> BufferIcon() const = 0;
  virtual void GetBufferEffect() = 0;
  virtual BufferState State() const = 0;
  virtual void SetState(BufferState state) = 0;
  virtual void Dispose() = 0;
};

// The argument of the boost service's offer events.
struct EventBufferGroup {
  std::shared_ptr<IBufferGroupAble> able;
};
