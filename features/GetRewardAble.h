#pragma once
// What both sign-in popups offer: pay one slot (day 0 is slot 1) and sign today, once or doubled.
class GetRewardAble {
 public:
  virtual ~GetRewardAble() = default;
  virtual bool GetReward(int day) = 0;
  virtual bool GetDoubleReward(int day) = 0;
};
