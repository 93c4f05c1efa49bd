#pragma once
// Renderers and particle systems as state: nothing draws headless, but the game switches them,
// colours them and plays them, and tests read what it did.
#include <memory>
#include <string>
#include <vector>

#include "platform/components/Material.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

// Renderer::enabled is the component's own enabled flag (SetEnabled).
class Renderer : public Component {
public:
  // The material asset drawn; with a shared instance, the asset that instance was made from.
  const std::string& Material() const { return material_; }
  // Draws an asset as it is; drops a shared instance.
  void SetMaterial(std::string assetPath) {
    material_ = std::move(assetPath);
    shared_.reset();
  }
  // A material made at run time, possibly shared with other renderers; null when drawing an asset.
  const std::shared_ptr<engine::Material>& SharedMaterial() const { return shared_; }
  void SetSharedMaterial(std::shared_ptr<engine::Material> material) {
    material_ = material ? material->Source() : std::string();
    shared_ = std::move(material);
  }
  Color MaterialColor() const { return color_; }
  void SetMaterialColor(Color c) { color_ = c; }
  bool CastShadows() const { return castShadows_; }
  void SetCastShadows(bool on) { castShadows_ = on; }
  bool ReceiveShadows() const { return receiveShadows_; }
  void SetReceiveShadows(bool on) { receiveShadows_ = on; }

private:
  std::string material_;
  std::shared_ptr<engine::Material> shared_;
  Color color_ = Color::White();
  bool castShadows_ = true;
  bool receiveShadows_ = true;
};

class MeshRenderer : public Renderer {
public:
  const std::string& Mesh() const { return mesh_; }
  void SetMesh(std::string name) { mesh_ = std::move(name); }
  // The size of the mesh's own bounds, in the object's local units (there is no geometry to measure).
  Vector3 MeshSize() const { return meshSize_; }
  void SetMeshSize(Vector3 size) { meshSize_ = size; }

private:
  std::string mesh_;
  Vector3 meshSize_ = Vector3::One();
};

// A mesh bent by bones, with one material per sub-mesh slot; slot 0 is also Material().
class SkinnedMeshRenderer : public Renderer {
public:
  const std::string& Mesh() const { return mesh_; }
  void SetMesh(std::string name) { mesh_ = std::move(name); }
  const std::vector<std::string>& Materials() const { return materials_; }
  void SetMaterials(std::vector<std::string> materials) {
    materials_ = std::move(materials);
    SetMaterial(materials_.empty() ? std::string() : materials_.front());
    slotMaterials_.clear();
  }
  // The material assets of the slots as instances (null where an asset is missing), loaded on the
  // first ask and shared with every holder of the same asset; changing them changes the assets.
  const std::vector<std::shared_ptr<engine::Material>>& SharedMaterials();

private:
  std::string mesh_;
  std::vector<std::string> materials_;
  std::vector<std::shared_ptr<engine::Material>> slotMaterials_;
};

class TrailRenderer : public Renderer {
public:
  bool Emitting() const { return emitting_; }
  void SetEmitting(bool e) { emitting_ = e; }
  float Time() const { return time_; }
  void SetTime(float t) { time_ = t < 0 ? 0 : t; }
  Color StartColor() const { return startColor_; }
  void SetStartColor(Color c) { startColor_ = c; }
  Color EndColor() const { return endColor_; }
  void SetEndColor(Color c) { endColor_ = c; }
  // Drops the trail drawn so far.
  void Clear() { ++clears_; }
  int Clears() const { return clears_; }

private:
  bool emitting_ = true;
  float time_ = 1;
  Color startColor_ = Color::White(), endColor_ = Color::White();
  int clears_ = 0;
};

// A particle system plays for its duration on game time (or for ever when looping).
class ParticleSystem : public Component {
public:
  float Duration() const { return duration_; }
  void SetDuration(float d) { duration_ = d < 0 ? 0 : d; }
  bool Loop() const { return loop_; }
  void SetLoop(bool l) {
    loop_ = l;
    Idle();
  }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool p) { playOnAwake_ = p; }

  bool IsPlaying() const { return playing_; }
  int PlayCount() const { return plays_; }
  void Play() {
    playing_ = true;
    elapsed_ = 0;
    ++plays_;
    Idle();
  }
  void Stop() {
    playing_ = false;
    Idle();
  }
  ParticleSystem() { Idle(); }

protected:
  void OnEnable() override {
    if (playOnAwake_) Play();
  }
  void OnDisable() override { Stop(); }
  void Update() override;

private:
  // Only a playing system that does not loop has time to count.
  void Idle() { SetUpdateIdle(!playing_ || loop_); }

  float duration_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool playing_ = false;
  float elapsed_ = 0;
  int plays_ = 0;
};

}  // namespace engine
