// viewgen: writes the view classes of the UI packages.
//   viewgen --out DIR PACKAGE_FILE...
// A file is rewritten only when its text changed, so an unchanged package rebuilds nothing.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/viewgen/Emit.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  CLI::App app{"Generates the UI view classes from the package files"};
  std::string out;
  std::vector<std::string> inputs;
  app.add_option("--out", out, "output folder")->required();
  app.add_option("packages", inputs, "package files (*_fui.bytes)")->required();
  CLI11_PARSE(app, argc, argv);

  std::vector<fgui::PackageDesc> packages;
  std::vector<std::string> names;
  for (const auto& path : inputs) {
    auto r = fgui::ReadPackageFile(path);
    if (!r.package) {
      std::cerr << "viewgen: " << r.error << "\n";
      return 1;
    }
    // The build names its outputs after the file, so the file must be named after its package.
    if (fs::path(path).filename().string() != r.package->name + "_fui.bytes") {
      std::cerr << "viewgen: " << path << " holds the package \"" << r.package->name << "\"\n";
      return 1;
    }
    names.push_back(r.package->name);
    packages.push_back(std::move(*r.package));
  }
  auto model = viewgen::BuildViewModel(packages);
  if (!model.errors.empty()) {
    for (const auto& e : model.errors) std::cerr << "viewgen: " << e << "\n";
    return 1;
  }
  for (const auto& f : viewgen::GenerateAll(model, names)) {
    fs::path p = fs::path(out) / f.path;
    std::ifstream in(p, std::ios::binary);
    std::stringstream old;
    if (in) old << in.rdbuf();
    if (in && old.str() == f.text) continue;
    fs::create_directories(p.parent_path());
    std::ofstream o(p, std::ios::binary | std::ios::trunc);
    o << f.text;
    if (!o) {
      std::cerr << "viewgen: cannot write " << p << "\n";
      return 1;
    }
  }
  return 0;
}
