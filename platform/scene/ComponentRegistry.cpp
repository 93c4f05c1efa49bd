/*
 * Fills a registry with the built-in component types, so that a type name in a scene or template
 * file leads to a factory and to the setters of its serialized fields. Most fields go straight to
 * a setter or member through field::Convert; those with a spelling of their own, such as layer
 * masks, clear flags and frozen axes, pass through the converters near the top. A converter
 * reports a bad value by throwing FieldError with a reason only, and the scene loader puts the
 * place in front. The shared registry is filled completely before its first caller gets it.
 */
#include "platform/scene/ComponentRegistry.h"

#include "platform/animation/Animator.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Canvas.h"
#include "platform/components/CanvasUI.h"
#include "platform/components/GridLayoutGroup.h"
#include "platform/components/Renderers.h"
#include "platform/components/VideoPlayer.h"
#include "platform/components/Camera.h"
#include "platform/components/Collider.h"
#include "platform/core/Layers.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/components/Spline.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

// A null result has two meanings: the value was null, or the context only checks paths and has no
// object to give. Convert tells them apart by looking at the value again.
Node* field::RefTarget(const nlohmann::json& v, FieldContext& ctx) {
  if (v.is_null()) return nullptr;
  // The size test refuses extra keys beside "ref". The order matters too: indexing a const JSON
  // object with a missing key is undefined, so contains must come before v["ref"].
  Expect(v.is_object() && v.size() == 1 && v.contains("ref") && v["ref"].is_string(), "{\"ref\": PATH} or null");
  return ctx.ResolveObject(v["ref"].get<std::string>());
}

namespace {

// An integer is taken as it is, so -1 sets every bit. A list sets one bit per layer: names that
// map to layers 0 and 3 give 1 | 8 = 9. An empty list gives 0, and a repeated name changes nothing
// because bits are or-ed, not added.
int LayerMask(const nlohmann::json& v) {
  if (v.is_number_integer()) return v.get<int>();
  field::Expect(v.is_array(), "a list of layer names or an integer mask");
  int mask = 0;
  for (const auto& e : v) {
    field::Expect(e.is_string(), "a list of layer names or an integer mask");
    int layer = Layers::NameToLayer(e.get<std::string>());
    // An unknown name comes back negative and must stop here, since a shift by a negative count is
    // undefined.
    if (layer < 0) throw FieldError("unknown layer '" + e.get<std::string>() + "'");
    mask |= 1 << layer;
  }
  return mask;
}

// Camera needs this because Convert takes an enum only as an integer, while files spell the flags
// by name. The match is exact, including case, and integers are refused.
CameraClearFlags ClearFlags(const nlohmann::json& v) {
  static const std::map<std::string, CameraClearFlags> names = {{"Skybox", CameraClearFlags::Skybox},
                                                                {"SolidColor", CameraClearFlags::SolidColor},
                                                                {"Depth", CameraClearFlags::Depth},
                                                                {"Nothing", CameraClearFlags::Nothing}};
  field::Expect(v.is_string(), "\"Skybox\", \"SolidColor\", \"Depth\" or \"Nothing\"");
  auto it = names.find(v.get<std::string>());
  if (it == names.end()) throw FieldError("unknown clear flags '" + v.get<std::string>() + "'");
  return it->second;
}

// Frozen axes by name ("FreezePositionY", "FreezeRotation", ...) or as an integer mask.
int Constraints(const nlohmann::json& v) {
  // Built on the first call and kept. Single axes and group names may be mixed in one list;
  // overlaps do no harm because the values are or-ed.
  static const std::map<std::string, int> names = {
      {"FreezePositionX", FreezePositionX}, {"FreezePositionY", FreezePositionY}, {"FreezePositionZ", FreezePositionZ},
      {"FreezeRotationX", FreezeRotationX}, {"FreezeRotationY", FreezeRotationY}, {"FreezeRotationZ", FreezeRotationZ},
      {"FreezePosition", FreezePosition},   {"FreezeRotation", FreezeRotation},   {"FreezeAll", FreezeAll}};
  if (v.is_number_integer()) return v.get<int>();
  field::Expect(v.is_array(), "a list of frozen axes or an integer mask");
  int mask = 0;
  for (const auto& e : v) {
    field::Expect(e.is_string(), "a list of frozen axes or an integer mask");
    auto it = names.find(e.get<std::string>());
    if (it == names.end()) throw FieldError("unknown frozen axis '" + e.get<std::string>() + "'");
    mask |= it->second;
  }
  return mask;
}

// Adds the fields the three collider types share. Call it after Register, which empties the field
// list of its type.
template <typename T>
void ColliderFields(ComponentTypeBuilder<T>& b) {
  b.Field("center", &T::SetCenter).Field("isTrigger", &T::SetIsTrigger);
}

}  // namespace

// The strings are the file format: once a type or field is renamed here, files with the old name
// no longer parse. Running this twice on one registry gives the same entries, but drops fields
// added to these types in between.
void RegisterPlatformComponents(ComponentRegistry& r) {
  r.Register<Camera>("Camera")
      .Field("depth", &Camera::SetDepth)
      .Field("cullingMask", [](Camera& c, const nlohmann::json& v, FieldContext&) { c.SetCullingMask(LayerMask(v)); })
      .Field("clearFlags", [](Camera& c, const nlohmann::json& v, FieldContext&) { c.SetClearFlags(ClearFlags(v)); })
      .Field("orthographic", &Camera::SetOrthographic)
      .Field("orthographicSize", &Camera::SetOrthographicSize)
      .Field("fieldOfView", &Camera::SetFieldOfView)
      .Field("nearClipPlane", &Camera::SetNearClipPlane)
      .Field("farClipPlane", &Camera::SetFarClipPlane)
      .Field("backgroundColor", &Camera::SetBackgroundColor);

  // The builder is kept in a variable because ColliderFields takes it by non-const reference,
  // which a temporary cannot bind to. It refers to an entry of a std::map, so it stays valid while
  // further types are registered.
  auto box = r.Register<BoxCollider>("BoxCollider");
  ColliderFields(box);
  box.Field("size", &BoxCollider::SetSize);
  auto sphere = r.Register<SphereCollider>("SphereCollider");
  ColliderFields(sphere);
  sphere.Field("radius", &SphereCollider::SetRadius);
  auto capsule = r.Register<CapsuleCollider>("CapsuleCollider");
  ColliderFields(capsule);
  capsule.Field("radius", &CapsuleCollider::SetRadius)
      .Field("height", &CapsuleCollider::SetHeight)
      .Field("direction", [](CapsuleCollider& c, const nlohmann::json& v, FieldContext& ctx) {
        // Converted by hand to add the range test: 2 passes, 3 is refused when the file is parsed.
        int d = field::Convert<int>(v, ctx);
        if (d < 0 || d > 2) throw FieldError("expected 0, 1 or 2");
        c.SetDirection(d);
      });

  r.Register<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::SetSpeed)
      .Field("acceleration", &NavMeshAgent::SetAcceleration)
      .Field("angularSpeed", &NavMeshAgent::SetAngularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::SetStoppingDistance)
      .Field("autoBraking", &NavMeshAgent::SetAutoBraking);
  r.Register<NavMeshSurface>("NavMeshSurface")
      .Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("agentClimb", &NavMeshSurface::agentClimb)
      .Field("agentSlope", &NavMeshSurface::agentSlope)
      .Field("cellSize", &NavMeshSurface::cellSize)
      .Field("cellHeight", &NavMeshSurface::cellHeight)
      .Field("maxEdgeLength", &NavMeshSurface::maxEdgeLength);

  // Without fields, a file can give this type only "type" and "enabled"; another key is refused as
  // unknown.
  r.Register<Spline>("Spline");

  r.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::SetClip)
      .Field("volume", &AudioSource::SetVolume)
      .Field("pitch", &AudioSource::SetPitch)
      .Field("loop", &AudioSource::SetLoop)
      .Field("mute", &AudioSource::SetMute)
      .Field("playOnAwake", &AudioSource::SetPlayOnAwake);

  r.Register<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::SetMesh)
      .Field("material", &MeshRenderer::SetMaterial);
  r.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Field("mesh", &SkinnedMeshRenderer::SetMesh)
      .Field("materials", &SkinnedMeshRenderer::SetMaterials);
  r.Register<TrailRenderer>("TrailRenderer")
      .Field("material", &TrailRenderer::SetMaterial)
      .Field("emitting", &TrailRenderer::SetEmitting)
      .Field("time", &TrailRenderer::SetTime);
  r.Register<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::SetDuration)
      .Field("loop", &ParticleSystem::SetLoop)
      .Field("playOnAwake", &ParticleSystem::SetPlayOnAwake);

  r.Register<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::SetMass)
      .Field("useGravity", &Rigidbody::SetUseGravity)
      .Field("isKinematic", &Rigidbody::SetIsKinematic)
      .Field("constraints", [](Rigidbody& b, const nlohmann::json& v, FieldContext&) { b.SetConstraints(Constraints(v)); });

  r.Register<Animator>("Animator")
      .Field("controller", &Animator::SetControllerPath)
      .Field("speed", &Animator::SetSpeed);

  // From here on the name in files often differs from the class: "Text" creates a CanvasText and
  // "RectTransform" a CanvasRect.
  r.Register<CanvasText>("Text").Field("text", &CanvasText::text);
  r.Register<CanvasButton>("Button").Field("interactable", &CanvasButton::interactable);
  r.Register<Canvas>("Canvas")
      .Field("renderMode", &Canvas::SetMode)
      .Field("planeDistance", &Canvas::planeDistance)
      .Field("sortingOrder", &Canvas::sortingOrder);
  r.Register<CanvasImage>("Image").Field("sprite", &CanvasImage::sprite).Field("color", &CanvasImage::color);
  r.Register<CanvasRect>("RectTransform")
      .Field("anchoredPosition", &CanvasRect::SetAnchoredPosition)
      .Field("sizeDelta", &CanvasRect::sizeDelta);
  r.Register<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  r.Register<VideoPlayer>("VideoPlayer")
      .Field("clip", &VideoPlayer::SetClip)
      .Field("playOnAwake", &VideoPlayer::playOnAwake)
      .Field("isLooping", &VideoPlayer::isLooping)
      .Field("targetImage", &VideoPlayer::targetImage);
  r.Register<GridLayoutGroup>("GridLayoutGroup")
      .Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

// The static's initializer runs once, even with several threads calling. The registry is never
// deleted, so the ComponentType pointers that parsed documents keep stay valid until the process
// ends.
ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry* global = [] {
    auto* r = new ComponentRegistry();
    // Nothing called from here may ask for Global(): entering the initializer of a static again
    // while it runs is undefined.
    RegisterPlatformComponents(*r);
    return r;
  }();
  return *global;
}

}  // namespace engine
