#pragma once
// A small package built in memory and a fresh stage for every test.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/UI.h"

namespace uitest {

inline fgui::ChildDesc Child(const std::string& name, const std::string& kind, float x, float y, float w, float h,
                             const std::string& src = "") {
  fgui::ChildDesc c;
  c.name = name;
  c.kind = kind;
  c.x = x;
  c.y = y;
  c.width = w;
  c.height = h;
  c.src = src;
  return c;
}

inline fgui::ItemDesc Component(const std::string& id, const std::string& name, float w, float h,
                                const std::string& extension = "") {
  fgui::ItemDesc i;
  i.id = id;
  i.name = name;
  i.type = "component";
  i.extension = extension;
  i.width = w;
  i.height = h;
  return i;
}

// Package "Fix" (id "fix00001"):
//   Btn (b0001, Button 100x40): title (over all of it), icon (60,0 40x40); controller "button" up/down/disabled
//   Card (c0001, 200x100): bg graph, BtnOk (a Btn at 10,10), label text
//   Main (m0001, 1080x1920): controller c1 (a, b; entering b plays t_open), transitions t_open 0.5 s
//        and t_loop 1 s; children: list (defaultItem Card, 200x300 at 0,0), windowframe (a Card at
//        500,500), RichInfo (richtext)
//   Pic (i0001, image 50x50, atlas0.png), Anim (a0001, movie clip 4 frames over 1 s)
inline fgui::PackageDesc FixtureDesc() {
  fgui::PackageDesc p;
  p.id = "fix00001";
  p.name = "Fix";
  auto btn = Component("b0001", "Btn", 100, 40, "Button");
  btn.controllers.push_back({"button", {"up", "down", "disabled"}, 0, {}});
  btn.children.push_back(Child("title", "text", 0, 0, 100, 40));
  btn.children.push_back(Child("icon", "loader", 60, 0, 40, 40));
  p.items.push_back(btn);

  auto card = Component("c0001", "Card", 200, 100);
  card.children.push_back(Child("bg", "graph", 0, 0, 200, 100));
  card.children.push_back(Child("BtnOk", "button", 10, 10, 100, 40, "Btn"));
  card.children.push_back(Child("label", "text", 120, 10, 70, 30));
  p.items.push_back(card);

  auto main = Component("m0001", "Main", 1080, 1920);
  fgui::ControllerDesc c1{"c1", {"a", "b"}, 0, {}};
  c1.actions.push_back({{}, {"b"}, "t_open"});
  main.controllers.push_back(c1);
  auto list = Child("list", "list", 0, 0, 200, 300);
  list.defaultItem = "ui://fix00001c0001";
  main.children.push_back(list);
  main.children.push_back(Child("windowframe", "component", 500, 500, 200, 100, "ui://Fix/Card"));
  main.children.push_back(Child("RichInfo", "richtext", 0, 1000, 300, 40));
  main.transitions.push_back({"t_open", 0.5f, false, 1});
  main.transitions.push_back({"t_loop", 1.f, false, 1});
  p.items.push_back(main);

  fgui::ItemDesc pic;
  pic.id = "i0001";
  pic.name = "Pic";
  pic.type = "image";
  pic.width = pic.height = 50;
  pic.file = "atlas0.png";
  p.items.push_back(pic);

  fgui::ItemDesc anim;
  anim.id = "a0001";
  anim.name = "Anim";
  anim.type = "movieclip";
  anim.frames = 4;
  anim.duration = 1.f;
  p.items.push_back(anim);
  return p;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  static void ResetAll() {
    fgui::GRoot::inst()->Dispose();
    fgui::Stage::inst().Reset();
    fgui::Stage::inst().SetScreenSize(1080, 1920);
    fgui::Stage::inst().SetScaleFactor(1);
    fgui::UIPackage::RemoveAllPackages();
    fgui::UIPackage::ResetReaders();
    fgui::NTexture::CustomDestroyMethod() = nullptr;
    fgui::UIPackage::OnPostLoadTex().Clear();
    fgui::UIPackage::OnPostLoadAudioClip().Clear();
  }
  static void Step(float seconds, float dt = 0.02f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) fgui::Stage::inst().Update(dt);
  }
  // Screen points have their origin at the bottom left; these take stage (top-left) points.
  static bool Down(float x, float y, int id = 0) { return fgui::Stage::inst().TouchBegin(id, {x, 1920 - y}); }
  static bool Up(float x, float y, int id = 0) { return fgui::Stage::inst().TouchEnd(id, {x, 1920 - y}); }
  static bool Move(float x, float y, int id = 0) { return fgui::Stage::inst().TouchMove(id, {x, 1920 - y}); }
  static void Tap(float x, float y) {
    Down(x, y);
    Up(x, y);
  }
  // A screen panel on a new scene object of the current engine.
  static fgui::UIPanel* MakePanel(const std::string& nodeName, const std::string& component, int order,
                                  fgui::FitScreen fit = fgui::FitScreen::None) {
    auto* node = engine::Node::Create(nodeName);
    auto* panel = node->AddComponent<fgui::UIPanel>();
    panel->packageName = "Fix";
    panel->componentName = component;
    panel->fitScreen = fit;
    panel->SetSortingOrder(order);
    panel->CreateUI();
    return panel;
  }
  std::shared_ptr<fgui::GComponent> MakeMain() {
    fgui::UIPackage::AddPackage(FixtureDesc(), "Fix");
    auto main = fgui::UIPackage::CreateObject("Fix", "Main")->asCom();
    fgui::GRoot::inst()->AddChild(main);
    return main;
  }
};

}  // namespace uitest
