#pragma once
// The C++ text of the generated view classes and of the table of all classes.
#include <string>
#include <vector>

#include "tools/viewgen/ViewModel.h"

namespace viewgen {

struct GeneratedFile {
  std::string path;  // relative to the output folder
  std::string text;
};

// A C++ string literal holding `s` unchanged (UTF-8 kept, quotes and backslashes escaped).
std::string Literal(const std::string& s);

std::string HeaderText(const ViewClass& vc);
std::string ClassBodies(const ViewClass& vc);

// views/<Package>/UI_<Name>.h for every class, views/<Package>/<Package>Views.cpp for every package named
// (empty of classes when the package has none), views/ViewRegistry.h and views/ViewRegistry.cpp.
std::vector<GeneratedFile> GenerateAll(const ViewModel& model, const std::vector<std::string>& packageNames);

}  // namespace viewgen
