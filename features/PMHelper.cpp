/*
 * Builds the developer panel: rows of text fields and buttons whose handlers run a developer
 * action or change the scene directly. Awake() adds the frame counter and fills items through
 * AddRows(), Update() switches bShow with a key, and OnGUI() has each row draw itself while bShow
 * is set. Where a command takes input, a PMHelper method parses the row's field texts through
 * IntField(), RealField() or Money::Parse(). Input that cannot be used ends in Refuse(), which
 * logs the reason, and the command stops there.
 */
#include "features/PMHelper.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

#include "data/Money.h"
#include "delivery/DeliverymanMgr.h"
#include "features/PMActionKinds.h"
#include "features/PMCamera.h"
#include "platform/animation/Animator.h"
#include "platform/components/Renderers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "town/CityManger.h"
#include "town/EasyCamera.h"
#include "town/Resident.h"
#include "town/Rest.h"
#include "town/Reward.h"
#include "town/SceneQuery.h"

namespace {

void Say(const std::string& line) { engine::Log::Info("[PM] " + line); }
// A field the command cannot use: the command does nothing and says why.
void Refuse(const std::string& command, const std::string& reason) { Say(command + "：" + reason + "，未执行"); }

// Strips spaces only; tabs stay and make the parsers fail.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The whole trimmed text has to be the number: " 50 " gives 50, while an empty field, "50x", "+5"
// and "3000000000" (past a 32-bit int) give nothing.
std::optional<int> ParseInt(const std::string& text) {
  const std::string_view s = Trim(text);
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The same rule for decimals. from_chars also accepts "inf" and "nan", which is why RealField()
// tests for a finite value afterwards.
std::optional<float> ParseReal(const std::string& text) {
  const std::string_view s = Trim(text);
  float v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// An integer field within [lo, hi]; refused with a message otherwise.
std::optional<int> IntField(const std::string& command, const std::string& name, const std::string& text, int lo,
                            int hi) {
  const std::optional<int> v = ParseInt(text);
  if (!v) {
    Refuse(command, name + "\"" + text + "\"不是整数");
    return std::nullopt;
  }
  // Both bounds are allowed values: with 0 and 4, the texts "0" and "4" pass and "5" is refused.
  if (*v < lo || *v > hi) {
    Refuse(command, name + std::to_string(*v) + "不在" + std::to_string(lo) + "-" + std::to_string(hi) + "之间");
    return std::nullopt;
  }
  return v;
}

std::optional<float> RealField(const std::string& command, const std::string& text) {
  const std::optional<float> v = ParseReal(text);
  if (!v) Refuse(command, "\"" + text + "\"不是数字");
  else if (!std::isfinite(*v)) Refuse(command, "\"" + text + "\"不是有限的数");
  else return v;
  return std::nullopt;
}

engine::Node* FindObject(const std::string& path) {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->Find(path) : nullptr;
}

// The largest 32-bit int, passed as the upper bound where a field has no limit of its own.
constexpr int kAnyInt = 2147483647;

}  // namespace

void PMHelper::Awake() {
  fpsCounter = GetNode()->AddComponent<PMFpsCounter>();
  AddRows();
}

void PMHelper::Update() {
  if (!engine::Input::GetKeyDown(kToggleKey)) return;
  bShow = !bShow;
  Say(bShow ? "显示开发者面板" : "隐藏开发者面板");
}

// Appends a row and returns a pointer for attaching handlers. items owns the row; since each
// ViewItem has its own heap allocation, the pointer stays valid when the vector grows.
ViewItem* PMHelper::AddLine(const std::string& s1, const std::string& label, const std::string& s2,
                            const std::string& label2, const std::string& s3) {
  const int i = nLine++;
  auto item = std::make_unique<ViewItem>();
  item->buttonStr1 = s1;
  item->label = label;
  item->buttonStr2 = s2;
  item->label2 = label2;
  item->buttonStr3 = s3;
  // Rows are stacked by index, with one row's height left free above the first: with nH 20 and a
  // start at y 10, rows 0 and 1 sit at 30 and 50.
  item->spos = engine::Vector2{nStartPos.x, nStartPos.y + static_cast<float>(nH * (i + 1))};
  item->ssize = engine::Vector2{static_cast<float>(nW), static_cast<float>(nH)};
  // The first and second parts need both of their texts, so a row such as 关闭云, which has no field
  // text, gets bShow1 false.
  item->bShow1 = !s1.empty() && !label.empty();
  item->bShow2 = !s2.empty() && !label2.empty();
  item->bShow3 = !s3.empty();
  items.push_back(std::move(item));
  return items.back().get();
}

void PMHelper::OnGUI(PMHelperGui& gui) {
  if (!bShow) return;
  for (const auto& item : items) item->Show(gui);
}

void PMHelper::AddRows() {
  // The handlers reach the panel through a weak handle: a row may outlive its panel in a test or a
  // back end that keeps it.
  engine::Ref<PMHelper> self(this);
  // The four adapters turn a member function into a handler that receives both field texts: on
  // passes both, on1 the first, on2 the second and on0 neither. Each handler does nothing once the
  // panel is gone.
  auto on = [self](void (PMHelper::*command)(const std::string&, const std::string&)) {
    return [self, command](const std::string& a, const std::string& b) {
      if (PMHelper* p = self.Get()) (p->*command)(a, b);
    };
  };
  auto on1 = [self](void (PMHelper::*command)(const std::string&)) {
    return [self, command](const std::string& a, const std::string&) {
      if (PMHelper* p = self.Get()) (p->*command)(a);
    };
  };
  auto on2 = [self](void (PMHelper::*command)(const std::string&)) {
    return [self, command](const std::string&, const std::string& b) {
      if (PMHelper* p = self.Get()) (p->*command)(b);
    };
  };
  auto on0 = [self](void (PMHelper::*command)()) {
    return [self, command](const std::string&, const std::string&) {
      if (PMHelper* p = self.Get()) (p->*command)();
    };
  };

  AddLine("改钱", "12345678900", "", "", "")->OnButtonEvent += on1(&PMHelper::SetGold);
  // The two commands share the fields: with the defaults, upgrading reads them as quality 3 and
  // top level 50, hiring as quality 3 and 50 cards.
  ViewItem* riders = AddLine("升级品质(0-4)", "3", "数量", "50", "招聘");
  riders->OnButtonEvent += on(&PMHelper::UpgradeRiders);
  riders->OnButtonEvent1 += on(&PMHelper::HireRiders);
  ViewItem* follow = AddLine("跟随外卖员品质(0-3)", "1", "第几个", "1", "取消跟随");
  follow->OnButtonEvent += on(&PMHelper::FollowRider);
  follow->OnButtonEvent1 += [](const std::string&, const std::string&) { CameraFollowCancelAction().Do(); };
  // Each command reads its own field here: the distance comes from the first, the angle from the
  // second through on2.
  ViewItem* camera = AddLine("设置相机高度", "10", "角度", "20", "修改角度");
  camera->OnButtonEvent += on1(&PMHelper::SetCameraDistance);
  camera->OnButtonEvent1 += on2(&PMHelper::SetCameraAngle);
  AddLine("显示和隐藏 UI", "", "", "", "")->OnButtonEvent +=
      [](const std::string&, const std::string&) { ToggleUIAction().Do(); };
  ViewItem* scenery = AddLine("关闭云", "", "", "", "关闭公司");
  scenery->OnButtonEvent += on0(&PMHelper::ToggleClouds);
  scenery->OnButtonEvent1 += on0(&PMHelper::ToggleCompany);
  ViewItem* lights = AddLine("关闭灯光", "", "", "", "关闭道路");
  lights->OnButtonEvent += on0(&PMHelper::ToggleLights);
  lights->OnButtonEvent1 += on0(&PMHelper::HideRoads);
  ViewItem* others = AddLine("关闭其它", "", "", "", "关闭动画");
  others->OnButtonEvent += on0(&PMHelper::HideAreaOthers);
  others->OnButtonEvent1 += on0(&PMHelper::StopAnimators);
  ViewItem* riderLooks = AddLine("隐藏外卖员", "", "", "", "显示外卖员");
  riderLooks->OnButtonEvent += [self](const std::string&, const std::string&) {
    if (PMHelper* p = self.Get()) p->ShowRiders(false);
  };
  riderLooks->OnButtonEvent1 += [self](const std::string&, const std::string&) {
    if (PMHelper* p = self.Get()) p->ShowRiders(true);
  };
  AddLine("倍率", "10", "", "", "")->OnButtonEvent += on1(&PMHelper::SetTimeScale);
  AddLine("商店满级", "", "", "", "")->OnButtonEvent += on0(&PMHelper::MaxTown);
  AddLine("所有居民楼加一个金币", "", "", "", "")->OnButtonEvent += on0(&PMHelper::CoinOnEveryResident);
  AddLine("隐藏居民楼上的金币", "", "", "", "")->OnButtonEvent += on0(&PMHelper::ToggleResidentCoins);
}

// ---- rows ----------------------------------------------------------------------------------------

void PMHelper::SetGold(const std::string& amount) {
  // Money::Parse() takes the place of ParseInt() here: the row's default 12345678900 is larger
  // than a 32-bit int can hold.
  const std::optional<Money> money = Money::Parse(amount);
  if (!money) return Refuse("改钱", "\"" + amount + "\"不是整数");
  SetMoneyAction action;
  action.money = *money;
  action.Do();
}

void PMHelper::UpgradeRiders(const std::string& quality, const std::string& maxLevel) {
  const auto q = IntField("升级外卖员", "品质", quality, 0, 4);
  if (!q) return;
  const auto top = IntField("升级外卖员", "等级", maxLevel, 1, kAnyInt);
  if (!top) return;
  UpgradeDelivery action;
  action.quality = *q;
  // Level is the budget of upgrades for all riders together; maxLevel is what stops a single
  // rider.
  action.Level = 10000;
  action.maxLevel = *top;
  action.limitQuality = true;
  action.Do();
}

void PMHelper::HireRiders(const std::string& quality, const std::string& count) {
  const auto q = IntField("招聘", "品质", quality, 0, 4);
  if (!q) return;
  const auto n = IntField("招聘", "数量", count, 0, kAnyInt);
  if (!n) return;
  // maxManCount keeps its default of 100, so a count of 150 still stops at 100 riders in all.
  CallManyQualityManAction action;
  action.quality = *q;
  action.Count = *n;
  action.Do();
}

void PMHelper::FollowRider(const std::string& quality, const std::string& index) {
  const auto q = IntField("跟随外卖员", "品质", quality, 0, 3);
  if (!q) return;
  // Counted from 0, so the row's default "1" means the second rider of that quality.
  const auto id = IntField("跟随外卖员", "序号", index, 0, kAnyInt);
  if (!id) return;
  SetCameraFollowAction action;
  action.quality = *q;
  action.nID = *id;
  action.Do();
}

namespace {

// A forced camera setting from a field: refused unless the text is a finite number.
void SetCamera(const std::string& command, const std::string& what, const std::string& text,
               void (EasyCamera::*set)(float, bool)) {
  const auto value = RealField(command, text);
  if (!value) return;
  EasyCamera* camera = PMCamera::Town();
  if (!camera) return Refuse(command, "没有城镇相机");
  (camera->*set)(*value, true);
  // Repeats the text as typed, without outer spaces, so 20 does not turn into 20.000000.
  Say(what + "设为" + std::string(Trim(text)));
}

}  // namespace

void PMHelper::SetCameraDistance(const std::string& distance) {
  SetCamera("设置相机高度", "相机高度", distance, &EasyCamera::SetDistance);
}

void PMHelper::SetCameraAngle(const std::string& angle) { SetCamera("修改角度", "相机角度", angle, &EasyCamera::SetAngle); }

void PMHelper::ToggleClouds() {
  // The node is looked up only while the handle is empty, so later presses reuse the one found
  // first.
  if (!clouds_) clouds_ = FindObject("场景/生态/yuncai");
  engine::Node* clouds = clouds_.Get();
  if (!clouds) return Refuse("关闭云", "找不到场景/生态/yuncai");
  clouds->SetActive(!clouds->ActiveSelf());
  Say(clouds->ActiveSelf() ? "显示云" : "隐藏云");
}

void PMHelper::ToggleCompany() {
  static const char* const kParts[] = {"场景/公司/zhongxindalou_PBR_01_V01", "场景/公司/zhongxindalou1-2",
                                       "场景/公司/zhongxindalou2-3", "场景/公司/zhongxindalou3-4"};
  engine::Node* first = FindObject(kParts[0]);
  engine::MeshRenderer* firstMesh = first ? first->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!firstMesh) return Refuse("关闭公司", std::string("找不到") + kParts[0] + "的网格");
  // The first part decides for all four, so parts that differed end up in the same state. Other
  // parts that are not found, or have no mesh, are passed over.
  const bool enable = !firstMesh->Enabled();
  for (const char* path : kParts)
    if (engine::Node* n = FindObject(path))
      if (auto* mesh = n->GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(enable);
  Say(enable ? "显示公司大楼" : "隐藏公司大楼");
}

// Changes nothing and only logs the refusal.
void PMHelper::ToggleLights() { Refuse("关闭灯光", "场景里没有灯光组件"); }

void PMHelper::HideRoads() {
  int hidden = 0;
  // Each path is tried by itself: if two of the three are found, both are hidden and the message
  // says 2. Pressing again does not bring them back.
  for (const char* path : {"道路 (1)", "场景/生态/山脉", "场景/周边"})
    if (engine::Node* n = FindObject(path)) {
      n->SetActive(false);
      ++hidden;
    }
  if (hidden == 0) return Refuse("关闭道路", "找不到道路、山脉和周边");
  Say("隐藏道路、山脉和周边" + std::to_string(hidden) + "个");
}

void PMHelper::HideAreaOthers() {
  int hidden = 0;
  for (int area = 1; area <= 5; ++area)
    if (engine::Node* n = FindObject("场景/战旗村/区域" + std::to_string(area) + "Tree/其它")) {
      n->SetActive(false);
      ++hidden;
    }
  if (hidden == 0) return Refuse("关闭其它", "找不到区域的其它");
  Say("隐藏区域的其它" + std::to_string(hidden) + "个");
}

void PMHelper::StopAnimators() {
  engine::Engine* e = engine::Engine::Current();
  int stopped = 0;
  if (e)
    for (engine::Animator* animator : e->FindObjectsOfType<engine::Animator>(true))
      if (animator->Enabled()) {
        // Just the animators that were enabled are switched off and counted, so a repeated press
        // reports 0 unless some were enabled again.
        animator->SetEnabled(false);
        ++stopped;
      }
  Say("关闭动画" + std::to_string(stopped) + "个");
}

void PMHelper::ShowRiders(bool show) {
  const std::string command = show ? "显示外卖员" : "隐藏外卖员";
  DeliverymanMgr* mgr = DeliverymanMgr::Instance();
  if (!mgr) return Refuse(command, "没有加载城镇");
  int riders = 0;
  mgr->ForEachDeliveryMen([&](DeliveryRider* rider) {
    if (!rider || !rider->GetNode()) return;
    // Only the mesh renderers are switched here; the rider's nodes keep their active state.
    for (auto* mesh : rider->GetNode()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
      mesh->SetEnabled(show);
    ++riders;
  });
  // The aircraft carries a rider look and a plain look: the plain one stands in while riders hide.
  engine::Node* plane = FindObject("Airplane");
  engine::Node* body = plane ? plane->GetChild(0) : nullptr;
  engine::Node* riderLook = body ? body->GetChild(1) : nullptr;
  engine::Node* plainLook = body ? body->GetChild(2) : nullptr;
  if (riderLook && plainLook) {
    riderLook->SetActive(!show);
    plainLook->SetActive(show);
  }
  Say(command + std::to_string(riders) + "个" + (riderLook && plainLook ? "" : "（没有Airplane）"));
}

void PMHelper::SetTimeScale(const std::string& scale) {
  const auto s = RealField("倍率", scale);
  if (!s) return;
  if (*s < 0) return Refuse("倍率", "倍率" + std::string(Trim(scale)) + "不能为负数");
  engine::Time::SetTimeScale(*s);
  Say("时间倍率设为" + std::string(Trim(scale)));
}

void PMHelper::MaxTown() {
  CityManger* city = CityManger::Instance();
  if (!city) return Refuse("商店满级", "没有加载城镇");
  int built = 0, signedCount = 0, levels = 0, shopLevels = 0;
  // Makes fixed numbers of attempts, with no cap checked here. Building and signing come first and
  // the branch list is copied after them, so the copy reflects what was just built.
  for (int i = 0; i < 6; ++i) built += city->RestBuild();
  for (int i = 0; i < 19; ++i) signedCount += city->SignMerchant();
  const std::vector<engine::Ref<Rest>> branches = city->LstEnableRest;
  for (const engine::Ref<Rest>& ref : branches) {
    // The handle is resolved for every attempt, so a branch that goes away midway is skipped for
    // the rest.
    for (int i = 0; i < 31; ++i)
      if (Rest* rest = ref.Get()) levels += rest->LevelUp(false);
    for (int i = 0; i < 31; ++i)
      if (Rest* rest = ref.Get()) shopLevels += rest->levelUpMerchant();
  }
  Say("商店满级：建造网点" + std::to_string(built) + "个，签约商店" + std::to_string(signedCount) + "个，网点升" +
      std::to_string(levels) + "级，商店升" + std::to_string(shopLevels) + "级");
}

void PMHelper::CoinOnEveryResident() {
  SceneQuery* query = SceneQuery::Instance();
  int residents = 0;
  if (query)
    for (Resident* resident : query->Residents())
      if (resident && resident->GetNode()->ActiveInHierarchy()) {
        resident->AddTippingCoin(Money(1));
        ++residents;
      }
  Say("给" + std::to_string(residents) + "栋居民楼各加一个金币");
}

void PMHelper::ToggleResidentCoins() {
  // The flag flips even when no coin is found. Each coin is set to the flag, not inverted, so
  // coins in mixed states end up alike.
  coinsShown_ = !coinsShown_;
  SceneQuery* query = SceneQuery::Instance();
  int coins = 0;
  if (query)
    for (Resident* resident : query->Residents())
      if (resident && resident->GetNode()->ActiveInHierarchy())
        for (const engine::Ref<Reward>& coin : resident->Coins())
          if (Reward* c = coin.Get()) {
            c->GetNode()->SetActive(coinsShown_);
            ++coins;
          }
  Say(std::string(coinsShown_ ? "显示" : "隐藏") + "居民楼上的金币" + std::to_string(coins) + "个");
}
