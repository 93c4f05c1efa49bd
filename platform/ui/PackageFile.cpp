/*
 * Reads the JSON text of a UI package into plain structs, checking it on the way. ReadPackageFile
 * loads the bytes and ParsePackage walks the items, and within an item its controllers, children
 * and transitions. The result holds either the package or an error that begins with the source's
 * name: the first problem found ends the parse, and a half-built package is not handed out. The
 * checks cover the package's id and name, item ids and types, and child kinds; other absent keys
 * fall back to defaults.
 */
#include "platform/ui/PackageFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace fgui {
namespace {

using nlohmann::json;

// A child of any other kind makes ParsePackage reject the whole package, and so does a child with
// no kind.
const std::set<std::string>& ChildKinds() {
  static const std::set<std::string> kinds = {"image", "text", "richtext", "loader", "graph",
                                              "group", "movieclip", "component", "button", "list",
                                              "progressbar", "slider", "label"};
  return kinds;
}

const std::set<std::string>& ItemTypes() {
  static const std::set<std::string> types = {"component", "image", "movieclip", "sound",
                                              "font", "atlas", "misc"};
  return types;
}

// Leaves out untouched when the key is absent or null, so the initialisers in the structs act as
// defaults: a child without "alpha" keeps 1. A value that cannot be converted to T throws, which
// ParsePackage turns into an error.
template <typename T>
void Get(const json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it != j.end() && !it->is_null()) out = it->get<T>();
}

ChildDesc ParseChild(const json& j) {
  // Has to list every key read below; one left out would be stored in its field and copied into
  // extra as well.
  static const std::set<std::string> known = {"name", "kind", "src", "x", "y", "width", "height",
                                              "scaleX", "scaleY", "pivotX", "pivotY", "rotation",
                                              "alpha", "visible", "touchable", "grayed", "group",
                                              "text", "icon", "defaultItem", "itemCount", "min",
                                              "max", "value"};
  ChildDesc c;
  Get(j, "name", c.name);
  Get(j, "kind", c.kind);
  Get(j, "src", c.src);
  Get(j, "x", c.x);
  Get(j, "y", c.y);
  Get(j, "width", c.width);
  Get(j, "height", c.height);
  Get(j, "scaleX", c.scaleX);
  Get(j, "scaleY", c.scaleY);
  Get(j, "pivotX", c.pivotX);
  Get(j, "pivotY", c.pivotY);
  Get(j, "rotation", c.rotation);
  Get(j, "alpha", c.alpha);
  Get(j, "visible", c.visible);
  Get(j, "touchable", c.touchable);
  Get(j, "grayed", c.grayed);
  Get(j, "group", c.group);
  Get(j, "text", c.text);
  Get(j, "icon", c.icon);
  Get(j, "defaultItem", c.defaultItem);
  Get(j, "itemCount", c.itemCount);
  Get(j, "min", c.min);
  Get(j, "max", c.max);
  Get(j, "value", c.value);
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (known.count(it.key())) continue;
    // Strings are kept without quotes and other values as their JSON text, so 24 becomes "24" and
    // true becomes "true".
    c.extra[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
  }
  return c;
}

}  // namespace

// The result points into items, so it is valid until that vector changes or the description goes
// away; null means that no item has the id.
const ItemDesc* PackageDesc::FindItemById(const std::string& itemId) const {
  for (const auto& i : items)
    if (i.id == itemId) return &i;
  return nullptr;
}

// Names are not checked for repeats while parsing, so the first item with the name is returned.
const ItemDesc* PackageDesc::FindItemByName(const std::string& itemName) const {
  for (const auto& i : items)
    if (i.name == itemName) return &i;
  return nullptr;
}

PackageParseResult ParsePackage(const std::string& text, const std::string& source) {
  PackageParseResult r;
  auto fail = [&](const std::string& what) {
    r.package.reset();
    r.error = source + ": " + what;
    return r;
  };
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    return fail(std::string("not a valid package document: ") + e.what());
  }
  // A second try block, so that well-formed JSON holding a wrongly typed value gets its own
  // message.
  try {
    if (!doc.is_object()) return fail("the document is not an object");
    PackageDesc p;
    Get(doc, "id", p.id);
    Get(doc, "name", p.name);
    Get(doc, "dependencies", p.dependencies);
    // The length is counted in bytes. An absent id is still empty here and fails too.
    if (p.id.size() != 8) return fail("package id \"" + p.id + "\" is not 8 characters");
    if (p.name.empty()) return fail("package has no name");
    std::set<std::string> ids;
    // A missing list counts as an empty one, here and for the lists inside an item.
    for (const auto& ji : doc.value("items", json::array())) {
      ItemDesc item;
      Get(ji, "id", item.id);
      Get(ji, "name", item.name);
      Get(ji, "type", item.type);
      Get(ji, "extension", item.extension);
      Get(ji, "exported", item.exported);
      Get(ji, "width", item.width);
      Get(ji, "height", item.height);
      Get(ji, "file", item.file);
      Get(ji, "duration", item.duration);
      Get(ji, "frames", item.frames);
      Get(ji, "opaque", item.opaque);
      if (item.id.empty()) return fail("an item without id (\"" + item.name + "\")");
      if (!ids.insert(item.id).second) return fail("duplicate item id \"" + item.id + "\"");
      if (!ItemTypes().count(item.type))
        return fail("item \"" + item.name + "\" has unknown type \"" + item.type + "\"");
      for (const auto& jc : ji.value("controllers", json::array())) {
        ControllerDesc c;
        Get(jc, "name", c.name);
        Get(jc, "pages", c.pages);
        Get(jc, "selected", c.selected);
        for (const auto& ja : jc.value("actions", json::array())) {
          ControllerActionDesc a;
          Get(ja, "fromPage", a.fromPages);
          Get(ja, "toPage", a.toPages);
          Get(ja, "transition", a.transition);
          c.actions.push_back(std::move(a));
        }
        item.controllers.push_back(std::move(c));
      }
      for (const auto& jc : ji.value("children", json::array())) {
        ChildDesc c = ParseChild(jc);
        if (!ChildKinds().count(c.kind))
          return fail("child \"" + c.name + "\" of \"" + item.name + "\" has unknown kind \"" + c.kind + "\"");
        item.children.push_back(std::move(c));
      }
      for (const auto& jt : ji.value("transitions", json::array())) {
        TransitionDesc t;
        Get(jt, "name", t.name);
        Get(jt, "duration", t.duration);
        Get(jt, "autoPlay", t.autoPlay);
        Get(jt, "autoPlayTimes", t.autoPlayTimes);
        item.transitions.push_back(std::move(t));
      }
      p.items.push_back(std::move(item));
    }
    r.package = std::move(p);
    return r;
  } catch (const json::exception& e) {
    return fail(std::string("wrong value type: ") + e.what());
  }
}

PackageParseResult ReadPackageFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    PackageParseResult r;
    r.error = path + ": cannot be read";
    return r;
  }
  std::ostringstream ss;
  // An empty file gives an empty text, which ParsePackage reports as not a valid document.
  ss << in.rdbuf();
  return ParsePackage(ss.str(), path);
}

}  // namespace fgui
