/*
 * Turns scene and template JSON into a tree of descriptions, and that tree into live objects as
 * often as Build is called. Parse checks the structure with Parser, then tries the field values on
 * scratch components through CheckContext, so a bad file gives an error text and no document.
 * Build creates all objects and components first and sets the fields afterwards through
 * BuildContext, so a reference may point to an object that comes later in the file. The
 * descriptions point into the registry given to Parse, which must outlive the document.
 */
#include "platform/scene/SceneFile.h"

#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine {
using nlohmann::json;

namespace {

// A file must carry exactly this version; there is no conversion from another one.
constexpr int kVersion = 1;
// Deeper trees are refused: each level costs stack here and at build time, and its place text.
constexpr int kMaxDepth = 100;

// Its text already holds the place in the file. Parse catches it, so it does not reach the caller
// of SceneDocument.
struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Splits "a/b/c" into names.
std::vector<std::string> SplitPath(const std::string& path) {
  // The result has at least one name, which FindDesc relies on. The loop also runs with start at
  // the very end, so "a/" gives "a" and an empty name; since object names are never empty, such a
  // path finds nothing.
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    out.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

// Siblings may share a name, so a dead end does not finish the search: if the first "a" has no
// child "b", "a/b" is looked for in the next "a". The first match in file order wins. from must be
// a valid index into names.
const ObjectDesc* FindDesc(const std::vector<ObjectDesc>& level, const std::vector<std::string>& names,
                           std::size_t from) {
  for (const ObjectDesc& d : level) {
    if (d.name != names[from]) continue;
    if (from + 1 == names.size()) return &d;
    if (const ObjectDesc* found = FindDesc(d.children, names, from + 1)) return found;
  }
  return nullptr;
}

// While checking: a reference must name an object of the file.
class CheckContext : public FieldContext {
public:
  // Keeps a reference to the roots, so they must be complete and stay in place while the context
  // is used.
  CheckContext(const SceneDocument::Kind kind, const std::vector<ObjectDesc>& roots) : kind_(kind), roots_(roots) {}
  Node* ResolveObject(const std::string& path) override {
    if (!Find(path)) throw FieldError("reference '" + path + "' names no object of this file");
    return nullptr;
  }
  // No object exists yet to ask, so each listed component is created briefly and handed to the
  // test. As the test is a dynamic_cast, a field of a base type accepts a derived component.
  void CheckComponent(const std::string& path, const std::function<bool(const Component&)>& matches) override {
    const ObjectDesc* d = Find(path);
    if (d)
      for (const ComponentDesc& c : d->components)
        if (matches(*c.type->create())) return;
    throw FieldError("reference '" + path + "' names an object without a component of the field's type");
  }

private:
  // Template paths start below the root: an empty path is the root itself, "arm/hand" is its
  // grandchild. Scene paths start with the name of a root, and an empty path names nothing.
  // BuildContext must keep the same rules, or a checked reference would fail when built.
  const ObjectDesc* Find(const std::string& path) const {
    if (kind_ == SceneDocument::Kind::Template) {
      if (roots_.empty()) return nullptr;
      return path.empty() ? &roots_[0] : FindDesc(roots_[0].children, SplitPath(path), 0);
    }
    return path.empty() ? nullptr : FindDesc(roots_, SplitPath(path), 0);
  }

  SceneDocument::Kind kind_;
  const std::vector<ObjectDesc>& roots_;
};

// While building: references resolve to the new objects.
class BuildContext : public FieldContext {
public:
  BuildContext(SceneDocument::Kind kind, const std::vector<Node*>& roots) : kind_(kind), roots_(roots) {}
  Node* ResolveObject(const std::string& path) override {
    Node* n = nullptr;
    if (kind_ == SceneDocument::Kind::Template) {
      if (!roots_.empty()) n = path.empty() ? roots_[0] : roots_[0]->Find(path);
    } else {
      // For "a/b/c" the root name is "a" and "b/c" is searched below it. Without a slash the whole
      // path is the root name. A root of the right name that lacks the rest is passed over for the
      // next one.
      auto slash = path.find('/');
      std::string rootName = path.substr(0, slash);
      for (Node* r : roots_) {
        if (r->Name() != rootName) continue;
        n = slash == std::string::npos ? r : r->Find(path.substr(slash + 1));
        if (n) break;
      }
    }
    if (!n) throw FieldError("reference '" + path + "' names no object of this file");
    return n;
  }

private:
  SceneDocument::Kind kind_;
  const std::vector<Node*>& roots_;
};

// Checks the shape of the file, its keys and its type and field names, but not the field values: a
// reference may name an object not read yet. The place text grows on the way down so that an error
// can say where it happened.
class Parser {
public:
  explicit Parser(const ComponentRegistry& registry) : registry_(registry) {}

  ObjectDesc Object(const json& j, const std::string& where, int depth = 0) {
    // The root has depth 0, so depth 99 is the last one accepted, which makes 100 levels.
    if (depth >= kMaxDepth)
      throw ParseError(where + ": objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!j.is_object()) throw ParseError(where + ": an object must be a JSON object");
    static const std::set<std::string> keys = {"name", "active", "layer", "tag", "transform", "components", "children"};
    // Unknown keys are errors, so a misspelt one is reported instead of silently leaving a
    // default.
    for (auto& [k, v] : j.items())
      if (!keys.count(k)) throw ParseError(where + ": unknown key '" + k + "'");
    ObjectDesc d;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
      throw ParseError(where + ": an object needs a non-empty \"name\"");
    d.name = j["name"].get<std::string>();
    // The slash separates names in reference paths, so an object with one in its name could not be
    // referred to.
    if (d.name.find('/') != std::string::npos) throw ParseError(where + ": object names cannot contain '/'");
    // Places read like: objects[0] "Car"/children[1] "Lens" components[0] Camera.
    std::string here = where + " \"" + d.name + "\"";
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) throw ParseError(here + ": \"active\" must be true or false");
      d.active = j["active"].get<bool>();
    }
    if (j.contains("layer")) d.layer = Layer(j["layer"], here);
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) throw ParseError(here + ": \"tag\" must be a string");
      d.tag = j["tag"].get<std::string>();
    }
    if (j.contains("transform")) Transform(j["transform"], d, here);
    if (j.contains("components")) {
      const json& cs = j["components"];
      if (!cs.is_array()) throw ParseError(here + ": \"components\" must be a list");
      for (std::size_t i = 0; i < cs.size(); ++i)
        d.components.push_back(Component(cs[i], here + " components[" + std::to_string(i) + "]"));
    }
    if (j.contains("children")) {
      const json& ch = j["children"];
      if (!ch.is_array()) throw ParseError(here + ": \"children\" must be a list");
      for (std::size_t i = 0; i < ch.size(); ++i)
        d.children.push_back(Object(ch[i], here + "/children[" + std::to_string(i) + "]", depth + 1));
    }
    return d;
  }

private:
  // Takes a name or an index from 0 to Layers::kCount - 1.
  int Layer(const json& v, const std::string& here) {
    if (v.is_number_integer()) {
      int l = v.get<int>();
      if (l < 0 || l >= Layers::kCount) throw ParseError(here + ": layer " + std::to_string(l) + " is out of range");
      return l;
    }
    if (!v.is_string()) throw ParseError(here + ": \"layer\" must be a layer name");
    int l = Layers::NameToLayer(v.get<std::string>());
    if (l < 0) throw ParseError(here + ": unknown layer '" + v.get<std::string>() + "'");
    return l;
  }

  static Vector3 Vec3(const json& v, const std::string& here, const char* key) {
    if (!v.is_array() || v.size() != 3) throw ParseError(here + ": \"" + key + "\" must be [x, y, z]");
    for (const auto& e : v)
      if (!e.is_number()) throw ParseError(here + ": \"" + key + "\" must be [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }

  void Transform(const json& t, ObjectDesc& d, const std::string& here) {
    if (!t.is_object()) throw ParseError(here + ": \"transform\" must be an object");
    for (auto& [k, v] : t.items())
      if (k != "position" && k != "euler" && k != "quaternion" && k != "scale")
        throw ParseError(here + ": unknown transform key '" + k + "'");
    // Both would write the same rotation, and one would silently win.
    if (t.contains("euler") && t.contains("quaternion"))
      throw ParseError(here + ": give \"euler\" or \"quaternion\", not both");
    if (t.contains("position")) d.position = Vec3(t["position"], here, "position");
    if (t.contains("scale")) d.scale = Vec3(t["scale"], here, "scale");
    if (t.contains("euler")) d.rotation = Quaternion::Euler(Vec3(t["euler"], here, "euler"));
    if (t.contains("quaternion")) {
      const json& q = t["quaternion"];
      bool ok = q.is_array() && q.size() == 4;
      for (const auto& e : q) ok = ok && e.is_number();
      if (!ok) throw ParseError(here + ": \"quaternion\" must be [x, y, z, w]");
      Quaternion r{q[0].get<float>(), q[1].get<float>(), q[2].get<float>(), q[3].get<float>()};
      // The dot product is the squared length, so this refuses lengths below about 1e-6, which
      // have no usable direction to normalize. Other lengths are fine: [0, 0, 0, 2] becomes [0, 0,
      // 0, 1].
      if (Quaternion::Dot(r, r) < 1e-12f) throw ParseError(here + ": \"quaternion\" must not be zero");
      d.rotation = r.Normalized();
    }
  }

  // The type is looked up before the loop because it decides which field names are valid. The JSON
  // library keeps object keys sorted, so fields are stored, and later set, in alphabetical order
  // and not in file order.
  ComponentDesc Component(const json& j, const std::string& where) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      throw ParseError(where + ": a component needs a \"type\"");
    ComponentDesc c;
    std::string type = j["type"].get<std::string>();
    c.type = registry_.Find(type);
    if (!c.type) throw ParseError(where + ": unknown component type '" + type + "'");
    c.where = where + " " + type;
    for (auto& [k, v] : j.items()) {
      if (k == "type") continue;
      // Handled before the field lookup, so a registered field called "enabled" would never be
      // reached from a file.
      if (k == "enabled") {
        if (!v.is_boolean()) throw ParseError(c.where + ": \"enabled\" must be true or false");
        c.enabled = v.get<bool>();
        continue;
      }
      if (!c.type->FindField(k)) throw ParseError(c.where + ": unknown field '" + k + "'");
      c.fields.emplace_back(k, v);
    }
    return c;
  }

  const ComponentRegistry& registry_;
};

// Every field value is tried on a component that is never attached.
void CheckFields(const std::vector<ObjectDesc>& level, FieldContext& ctx) {
  // Registered setters therefore have to work on a component that has no object. Run this only
  // when the whole tree is parsed, as references are looked up in it.
  for (const ObjectDesc& d : level) {
    for (const ComponentDesc& c : d.components) {
      std::unique_ptr<Component> scratch = c.type->create();
      for (const auto& [name, value] : c.fields) {
        try {
          (*c.type->FindField(name))(*scratch, value, ctx);
        } catch (const std::exception& e) {  // FieldError, or a JSON conversion error
          throw ParseError(c.where + ": field '" + name + "': " + e.what());
        }
      }
    }
    CheckFields(d.children, ctx);
  }
}

// A new component whose fields are still to be set. desc points into the document, which outlives
// the list because Build is running on it.
struct Pending {
  Component* component;
  const ComponentDesc* desc;
};

// Creates the object, then its components, then its children, and queues the components in that
// order without touching their fields. worldPositionStays matters only for a root put under a
// given parent; children pass false.
Node* BuildObject(Engine& engine, Scene* scene, const ObjectDesc& d, Node* parent, bool worldPositionStays,
                  std::vector<Pending>& pending) {
  Node* n = engine.CreateNode(d.name, scene);
  n->SetActive(d.active);
  n->SetLayer(d.layer);
  n->SetTag(d.tag);
  n->SetLocalPosition(d.position);
  n->SetLocalRotation(d.rotation);
  n->SetLocalScale(d.scale);
  if (parent) n->SetParent(parent, worldPositionStays);
  for (const ComponentDesc& c : d.components) {
    Component* added = n->AddComponent(c.type->create());
    // A component that was not added is left out of the list, so its fields are skipped too.
    if (!added) continue;
    if (!c.enabled) added->SetEnabled(false);
    pending.push_back({added, &c});
  }
  for (const ObjectDesc& child : d.children) BuildObject(engine, scene, child, n, false, pending);
  return n;
}

}  // namespace

// Returns null and sets error on failure; on success error is left as it was. Exceptions derived
// from std::exception end here, including those from the JSON library and from setters.
std::shared_ptr<const SceneDocument> SceneDocument::Parse(const std::string& text, const std::string& file, Kind kind,
                                                          const ComponentRegistry& registry, std::string& error) {
  const char* what = kind == Kind::Scene ? "Scene" : "Template";
  auto doc = std::make_shared<SceneDocument>();
  doc->file_ = file;
  doc->kind_ = kind;
  try {
    json j;
    try {
      j = json::parse(text);
    } catch (const json::parse_error& e) {
      throw ParseError(std::string("malformed JSON: ") + e.what());
    }
    if (!j.is_object()) throw ParseError("the file must hold a JSON object");
    std::string format = kind == Kind::Scene ? "morvenfold-scene" : "morvenfold-template";
    // A "format" of another JSON type simply compares unequal, so it gets the same message as a
    // wrong text.
    if (!j.contains("format") || j["format"] != format) throw ParseError("\"format\" must be \"" + format + "\"");
    if (!j.contains("version") || j["version"] != kVersion)
      throw ParseError("\"version\" must be " + std::to_string(kVersion));
    Parser p(registry);
    if (kind == Kind::Scene) {
      for (auto& [k, v] : j.items())
        if (k != "format" && k != "version" && k != "objects") throw ParseError("unknown key '" + k + "'");
      if (!j.contains("objects") || !j["objects"].is_array()) throw ParseError("\"objects\" must be a list");
      const json& objects = j["objects"];
      for (std::size_t i = 0; i < objects.size(); ++i)
        doc->roots_.push_back(p.Object(objects[i], "objects[" + std::to_string(i) + "]"));
    } else {
      for (auto& [k, v] : j.items())
        if (k != "format" && k != "version" && k != "root") throw ParseError("unknown key '" + k + "'");
      if (!j.contains("root")) throw ParseError("a template needs a \"root\" object");
      doc->roots_.push_back(p.Object(j["root"], "root"));
    }
    CheckContext ctx(kind, doc->roots_);
    CheckFields(doc->roots_, ctx);
  } catch (const std::exception& e) {
    error = std::string(what) + " " + file + ": " + e.what();
    return nullptr;
  }
  return doc;
}

// Returns one object per root, in file order. The document is not changed, so it can be built
// again.
std::vector<Node*> SceneDocument::Build(Engine& engine, Scene* scene, const BuildOptions& o) const {
  std::vector<Node*> roots;
  std::vector<Pending> pending;
  {
    // Holds the hooks back until the block closes, so they run with fields set and references
    // resolved. Setting fields after the block would show them defaults.
    Engine::AwakeBatch batch(engine);
    for (const ObjectDesc& d : roots_) {
      Node* n = BuildObject(engine, scene, d, o.parent, o.worldPositionStays, pending);
      // Replaces the position and rotation from the file, for every root alike; the scale stays.
      if (o.placeRoots) n->SetPositionAndRotation(o.position, o.rotation);
      if (!o.rootSuffix.empty()) n->SetName(n->Name() + o.rootSuffix);
      roots.push_back(n);
    }
    // Needs the full list of roots, as a reference in one root may lead into another.
    BuildContext ctx(kind_, roots);
    for (const Pending& p : pending) {
      for (const auto& [name, value] : p.desc->fields) {
        try {
          (*p.desc->type->FindField(name))(*p.component, value, ctx);
        } catch (const std::exception& e) {  // checked at parse time; kept as a log line, never a half-built tree
          // Only the failing field is skipped; the remaining fields and components are still set.
          Log::Error(file_ + ": " + p.desc->where + ": field '" + name + "': " + e.what());
        }
      }
    }
  }  // the hooks run here
  return roots;
}

}  // namespace engine
