#pragma once
// The UI packages the preload registers, in order, as entries "Vestrane/<package>"; each is read as
// "Assets/Package/" + entry + "_fui.bytes". The update screen's package is not among them: it is the
// built-in resource "fui/VersionUpdate".
#include <string>
#include <vector>

const std::vector<std::string>& UiPackageEntries();

// The package name of an entry ("Vestrane/MainPage" -> "MainPage").
std::string UiPackageName(const std::string& entry);

// Registers every entry from the assets folder `assetsRoot` (and, when asked, the built-in update
// package from assetsRoot + "/Resources"); false when one of them cannot be read.
bool RegisterUiPackages(const std::string& assetsRoot, bool withBuiltIn = false);
