#pragma once
// What the view generator makes of the package files: one class per exported component, with its
// members in binding order. Kept apart from the text emitter so both can be tested on their own.
#include <string>
#include <vector>

#include "platform/ui/PackageFile.h"

namespace viewgen {

enum class MemberKind { Controller, Child, NestedView, Transition };

struct ViewMember {
  MemberKind kind = MemberKind::Child;
  std::string name;       // as the package spells it
  std::string field;      // "m_" + name by the character rule, "_2" on a repeat
  std::string childKind;  // Child: the package child kind (image, text, ...)
  std::string nested;     // NestedView: the referenced class, written as code refers to it
};

struct ViewClass {
  std::string package;    // = namespace
  std::string component;  // as the package spells it
  std::string className;  // "UI_" + component by the character rule
  std::string qualified;  // className, or "Package::className" where the name occurs in several packages
  std::string url;        // "ui://" + package id + item id
  std::vector<ViewMember> members;
};

// Every character other than A-Z, a-z, 0-9 and '_' becomes one '_' (a multi-byte UTF-8 character counts once).
std::string Identifier(const std::string& name);

// The field names of a class, in member order: "m_" + Identifier(name), "_2" added on a repeat.
std::vector<std::string> FieldNames(const std::vector<std::string>& memberNames);

// The toolkit class a plain child of that package kind is bound as ("fgui::GImage", ...); empty if unknown.
std::string ToolkitClass(const std::string& childKind);

struct ViewModel {
  std::vector<ViewClass> classes;  // packages in the order given, items in file order
  std::vector<std::string> errors; // broken references; the generator refuses to emit when not empty
};

ViewModel BuildViewModel(const std::vector<fgui::PackageDesc>& packages);

}  // namespace viewgen
