/*
 * Turns parsed UI packages into the list of view classes to generate, with problems gathered as
 * text instead of stopping at the first. BuildViewModel goes over the packages twice: first to
 * learn which class names occur in several packages, then to build each exported component's class
 * and members. Names pass through Identifier and FieldNames to become valid C++, and child
 * references are resolved by SamePackageItem. A last pass reports classes that collide within one
 * package. Callers must check errors before using classes, since faulty entries are still added.
 */
#include "tools/viewgen/ViewModel.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace viewgen {
namespace {

bool IsPlainIdentChar(unsigned char c) { return std::isalnum(c) || c == '_'; }

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The item a child's src names inside `pkg`: a bare item name, or a URL of this very package.
const fgui::ItemDesc* SamePackageItem(const fgui::PackageDesc& pkg, const std::string& src) {
  const std::string prefix = "ui://";
  if (src.rfind(prefix, 0) != 0) return pkg.FindItemByName(src);
  std::string rest = src.substr(prefix.size());
  if (rest.rfind(pkg.name + "/", 0) == 0) return pkg.FindItemByName(rest.substr(pkg.name.size() + 1));
  if (rest.size() > pkg.id.size() && rest.rfind(pkg.id, 0) == 0) return pkg.FindItemById(rest.substr(pkg.id.size()));
  return nullptr;
}

}  // namespace

// Different names can give the same result: "a-b" and "a b" both become "a_b". Callers therefore
// handle collisions themselves.
std::string Identifier(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x80) {
      out += IsPlainIdentChar(c) ? static_cast<char>(c) : '_';
      ++i;
      continue;
    }
    // One replacement per UTF-8 sequence: skip the continuation bytes.
    out += '_';
    ++i;
    while (i < name.size() && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) ++i;
  }
  return out;
}

std::vector<std::string> FieldNames(const std::vector<std::string>& memberNames) {
  std::vector<std::string> fields;
  std::set<std::string> taken;
  for (const auto& n : memberNames) {
    // Repeats are found after conversion, so "a-b" followed by "a_b" gives m_a_b and m_a_b_2. A
    // third one becomes m_a_b_2_2, as the suffix is added until the name is free.
    std::string f = "m_" + Identifier(n);
    while (taken.count(f)) f += "_2";
    taken.insert(f);
    fields.push_back(f);
  }
  return fields;
}

std::string ToolkitClass(const std::string& childKind) {
  static const std::map<std::string, std::string> classes = {
      {"image", "fgui::GImage"},       {"text", "fgui::GTextField"},   {"richtext", "fgui::GRichTextField"},
      {"loader", "fgui::GLoader"},     {"graph", "fgui::GGraph"},      {"group", "fgui::GGroup"},
      {"movieclip", "fgui::GMovieClip"}, {"component", "fgui::GComponent"}, {"button", "fgui::GButton"},
      {"label", "fgui::GLabel"},       {"list", "fgui::GList"},        {"progressbar", "fgui::GProgressBar"},
      {"slider", "fgui::GSlider"}};
  auto it = classes.find(childKind);
  return it == classes.end() ? std::string() : it->second;
}

ViewModel BuildViewModel(const std::vector<fgui::PackageDesc>& packages) {
  ViewModel model;
  // Class names that occur in more than one package (letter case ignored) are written with their package.
  std::map<std::string, std::set<std::string>> packagesOfName;
  for (const auto& p : packages)
    for (const auto& item : p.items)
      if (item.type == "component" && item.exported) packagesOfName[Lower(Identifier(item.name))].insert(p.name);
  // Cuts the leading "UI_" so that the key matches the one stored by the first pass. The map holds
  // sets of package names, so a name repeated inside one package does not count as shared.
  auto reference = [&](const std::string& pkg, const std::string& className) {
    return packagesOfName[Lower(className.substr(3))].size() > 1 ? pkg + "::" + className : className;
  };

  for (const auto& p : packages) {
    for (const auto& item : p.items) {
      if (item.type != "component" || !item.exported) continue;
      ViewClass vc;
      vc.package = p.name;
      vc.component = item.name;
      vc.className = "UI_" + Identifier(item.name);
      vc.qualified = reference(p.name, vc.className);
      vc.url = "ui://" + p.id + item.id;
      auto where = p.name + "/" + item.name;
      // Controllers, then children, then transitions: this sequence is the binding order, so
      // moving a loop changes the order of the generated members.
      for (const auto& c : item.controllers) vc.members.push_back({MemberKind::Controller, c.name, {}, {}, {}});
      for (const auto& c : item.children) {
        auto bound = c.extra.find("bound");
        // A child marked unbound is dropped before its reference is checked, so it can cause no
        // error and takes no field name.
        if (bound != c.extra.end() && bound->second == "false") continue;
        ViewMember m{MemberKind::Child, c.name, {}, c.kind, {}};
        const fgui::ItemDesc* target = c.src.empty() ? nullptr : SamePackageItem(p, c.src);
        if (!c.src.empty() && c.src.rfind("ui://", 0) != 0 && !target)
          model.errors.push_back(where + ": child \"" + c.name + "\" names a missing item \"" + c.src + "\"");
        // Only exported components get a view class, so a child that points to an unexported one
        // falls through to the toolkit class of its kind.
        if (target && target->type == "component" && target->exported) {
          m.kind = MemberKind::NestedView;
          m.nested = reference(p.name, "UI_" + Identifier(target->name));
        } else if (ToolkitClass(c.kind).empty()) {
          model.errors.push_back(where + ": child \"" + c.name + "\" has no toolkit class for kind " + c.kind);
        }
        vc.members.push_back(m);
      }
      for (const auto& t : item.transitions) vc.members.push_back({MemberKind::Transition, t.name, {}, {}, {}});
      if (vc.members.empty()) model.errors.push_back(where + ": an exported component without members");
      std::vector<std::string> names;
      for (const auto& m : vc.members) names.push_back(m.name);
      // Names of all member kinds go through one call, so a controller and a child called the same
      // still get distinct fields. The result has the same length and order as members.
      auto fields = FieldNames(names);
      for (size_t i = 0; i < fields.size(); ++i) vc.members[i].field = fields[i];
      model.classes.push_back(std::move(vc));
    }
  }
  // Compares the converted class names exactly, so two components that differ only in replaced
  // characters are reported here.
  std::set<std::string> seen;
  for (const auto& vc : model.classes)
    if (!seen.insert(vc.package + "::" + vc.className).second)
      model.errors.push_back(vc.package + ": two components give the class " + vc.className);
  return model;
}

}  // namespace viewgen
