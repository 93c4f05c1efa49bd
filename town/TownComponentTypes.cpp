#include "town/TownComponentTypes.h"

#include "town/AddCoin.h"
#include "town/SameClicked.h"
#include "town/ScaleChange.h"

void RegisterTownComponentTypes(engine::ComponentRegistry& r) {
  r.Register<AddCoin>("AddCoin")
      .Field("Life", &AddCoin::Life)
      .Field("Movement", &AddCoin::Movement)
      .Field("goldVaText", &AddCoin::goldVaText);
  r.Register<ScaleChange>("ScaleChange")
      .Field("OutFrom", &ScaleChange::OutFrom)
      .Field("OutEnd", &ScaleChange::OutEnd)
      .Field("InFrom", &ScaleChange::InFrom)
      .Field("InEnd", &ScaleChange::InEnd)
      .Field("Run", &ScaleChange::SetRun);
  r.Register<SameClicked>("SameClicked").Field("BindingGameObject", &SameClicked::BindingGameObject);
}
