/*
 * Runs developer actions through DoAction(), which compares the headquarters' gold before and
 * after and logs a line only on a change. DoScript() and _InvokeAction() feed it their lists in
 * order. Start() sorts the timed entries and adds the PMHelper panel to the same node.
 */
#include "features/PM.h"

#include <algorithm>

#include "features/PMHelper.h"
#include "headquarters/Company.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "town/SceneQuery.h"

namespace {

Money CurrentGold() {
  SceneQuery* q = SceneQuery::Instance();
  Company* hq = q ? q->company() : nullptr;
  return hq ? hq->Gold() : Money(0);
}

}  // namespace

void PM::Start() {
  // The day decides first and the seconds break ties; equal entries keep their order.
  std::stable_sort(_PMActionParam.begin(), _PMActionParam.end(), [](const PMActionParam& a, const PMActionParam& b) {
    if (a.MaxRunTimeDay != b.MaxRunTimeDay) return a.MaxRunTimeDay < b.MaxRunTimeDay;
    return a.MaxRunTimeSecs < b.MaxRunTimeSecs;
  });
  GetNode()->AddComponent<PMHelper>();
}

void PM::DoAction(PMAction* action, const std::string& extra) {
  if (!action) return;
  const Money before = CurrentGold();
  action->Do();
  const Money after = CurrentGold();
  if (after == before) return;
  // A gain shows as negative spending: 100 to 150 logs -50.
  engine::Log::Info("[PM]  " + extra + " 执行 " + action->TypeName() + " 现有钱 " + after.ToString() + " 消耗金钱" +
                    (before - after).ToString() + " : " + action->FieldsJson());
}

void PM::DoScript(PMActionScript* sc, const std::string& extra) {
  if (!sc) return;
  for (const std::shared_ptr<PMAction>& action : sc->Actions) DoAction(action.get(), extra);
}

void PM::_InvokeAction() {
  for (const std::shared_ptr<PMAction>& action : InvokeActionList) DoAction(action.get(), "手动");
}
