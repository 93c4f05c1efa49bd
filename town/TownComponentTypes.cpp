#include "town/TownComponentTypes.h"

#include "town/AddCoin.h"
#include "town/CarPath.h"
#include "town/NodeScript.h"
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
  r.Register<NodeScript>("NodeScript")
      .Field("CurvePoint", &NodeScript::CurvePoint)
      .Field("StopPoint", &NodeScript::StopPoint)
      .Field("SmoothStopping", &NodeScript::SmoothStopping)
      .Field("StopTime", &NodeScript::StopTime)
      .Field("EntryDistance", &NodeScript::EntryDistance)
      .Field("ExitDistance", &NodeScript::ExitDistance)
      .Field("Speed", &NodeScript::Speed)
      .Field("BefNode", &NodeScript::BefNode)
      .Field("AftNode", &NodeScript::AftNode)
      .Field("CurveStartPoint", &NodeScript::CurveStartPoint)
      .Field("CurveEndPoint", &NodeScript::CurveEndPoint)
      .Field("Car", &NodeScript::Car);
  r.Register<CarPath>("CarPath")
      .Field("Nodes", &CarPath::Nodes)
      .Field("NodesProperties",
             [](CarPath& c, const nlohmann::json& v, engine::FieldContext& ctx) {
               engine::field::Expect(v.is_array(), "a list of {\"Node\", \"Speed\"}");
               c.NodesProperties.clear();
               for (const auto& e : v) {
                 engine::field::Expect(e.is_object(), "{\"Node\": {\"ref\": PATH}, \"Speed\": number}");
                 NodeListClass entry;
                 if (e.contains("Node")) entry.Node = engine::field::Convert<engine::Ref<engine::Node>>(e["Node"], ctx);
                 if (e.contains("Speed")) entry.Speed = engine::field::Convert<float>(e["Speed"], ctx);
                 c.NodesProperties.push_back(entry);
               }
             })
      .Field("RotationSpeed", &CarPath::RotationSpeed)
      .Field("NumberOfTurnPoints", &CarPath::NumberOfTurnPoints)
      .Field("NodeThreshold", &CarPath::NodeThreshold)
      .Field("Repeat", &CarPath::Repeat)
      .Field("ReverseDirections", &CarPath::ReverseDirections)
      .Field("SingleSpeedForAllNodes", &CarPath::SingleSpeedForAllNodes)
      .Field("SingleSpeed", &CarPath::SingleSpeed)
      .Field("NodeParent", &CarPath::NodeParent);
}
