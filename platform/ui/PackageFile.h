#pragma once
// The description of one UI package as stored in "<package>_fui.bytes": a JSON document of our own
// schema (see Assets/README.md). The toolkit's package registry builds objects from it and the view
// generator emits the view classes from it, so both read it through this one parser.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fgui {

// A transition the controller plays when it changes page; empty page lists match any page.
struct ControllerActionDesc {
  std::vector<std::string> fromPages;
  std::vector<std::string> toPages;
  std::string transition;
};

struct ControllerDesc {
  std::string name;
  std::vector<std::string> pages;  // page names, in order; index = page index
  int selected = 0;
  std::vector<ControllerActionDesc> actions;  // "actions": [{"fromPage":[..],"toPage":[..],"transition":".."}]
};

struct TransitionDesc {
  std::string name;
  float duration = 0.f;  // seconds, one play
  bool autoPlay = false;
  int autoPlayTimes = 1;  // -1 = loop
};

// One child placed inside a component.
struct ChildDesc {
  std::string name;
  // image, text, richtext, loader, graph, group, movieclip, component, button, list, progressbar, slider, label
  std::string kind;
  // For component-like kinds: the item it instantiates, "ui://<pkgid><itemid>", "ui://<pkg>/<item>",
  // or a bare item name of the same package.
  std::string src;
  float x = 0, y = 0, width = 0, height = 0;
  float scaleX = 1, scaleY = 1, pivotX = 0, pivotY = 0, rotation = 0, alpha = 1;
  bool visible = true, touchable = true, grayed = false;
  std::string group;  // name of the group child this one belongs to, if any
  std::string text;   // text fields, labels and button titles
  std::string icon;   // loaders: url; buttons and labels: icon url; images and movie clips: item url
  std::string defaultItem;  // lists: the item renderer's url
  int itemCount = 0;        // lists: items placed by the editor
  float min = 0, max = 100, value = 0;  // progress bars and sliders
  std::map<std::string, std::string> extra;  // anything else, kept for the toolkit (colour, font size, ...)
};

struct ItemDesc {
  std::string id;    // 5-6 characters, lower-case letters and digits
  std::string name;  // as the package spells it, blanks and hyphens included
  std::string type;  // component, image, movieclip, sound, font, atlas, misc
  // Component items: Button, Label, ProgressBar, Slider, ComboBox or empty for a plain component.
  std::string extension;
  bool exported = false;  // components: a view class is generated
  float width = 0, height = 0;
  std::string file;  // images, sounds, movie clips: resource file beside the package, if any
  float duration = 0;  // movie clips and sounds: seconds
  int frames = 0;      // movie clips: number of frames
  bool opaque = false;  // components: hit on their whole area, not only on their children
  std::vector<ControllerDesc> controllers;
  std::vector<ChildDesc> children;
  std::vector<TransitionDesc> transitions;
};

struct PackageDesc {
  std::string id;    // 8 characters
  std::string name;
  std::vector<std::string> dependencies;  // package names
  std::vector<ItemDesc> items;

  const ItemDesc* FindItemById(const std::string& itemId) const;
  const ItemDesc* FindItemByName(const std::string& itemName) const;
};

struct PackageParseResult {
  std::optional<PackageDesc> package;
  std::string error;  // set when package is empty: what is wrong and where
};

// Parses the text of a package file; `source` names it in error messages.
PackageParseResult ParsePackage(const std::string& text, const std::string& source);
PackageParseResult ReadPackageFile(const std::string& path);

}  // namespace fgui
