/*
 * Runs the overlay's callback as a Dear ImGui window and draws the resulting triangles through
 * SDL's renderer; built without ImGui, it does nothing. The callback sees an ImmediateGui: one
 * implementation gathers its strings for the font atlas, the other makes real widgets. Draw sets
 * up the context on first showing, then records whether the pointer is on a widget. Take feeds
 * events into ImGui's input state between frames and uses that record to decide whether the game
 * still gets them.
 */
#include "platform/window/DevPanel.h"

#include <SDL.h>

#ifndef MORVENFOLD_IMGUI
// Built without Dear ImGui: the panel is never drawn and takes no input.
namespace engine {
DevPanel::~DevPanel() = default;
bool DevPanel::Start() { return false; }
bool DevPanel::Take(const SDL_Event&) { return false; }
void DevPanel::Draw() {}
}  // namespace engine
#else

#include <imgui.h>
#include <imgui_stdlib.h>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Collects the panel's texts so the font atlas holds their glyphs.
class TextCollector final : public ImmediateGui {
public:
  ImFontGlyphRangesBuilder builder;
  void TextField(const Rect&, std::string& text) override { builder.AddText(text.c_str()); }
  bool Button(const Rect&, const std::string& caption) override {
    builder.AddText(caption.c_str());
    // False keeps the collecting pass from setting off a button's action.
    return false;
  }
};

class ImGuiWidgets final : public ImmediateGui {
public:
  // Widgets are told apart by call order, since text fields have empty labels. Counting restarts
  // with each frame's object, so a field keeps its focus while the callback issues widgets in the
  // same order.
  int next = 0;
  void TextField(const Rect& r, std::string& text) override {
    ImGui::SetCursorPos(ImVec2(r.x, r.y));
    ImGui::PushID(next++);
    ImGui::SetNextItemWidth(r.width);
    ImGui::InputText("", &text);
    ImGui::PopID();
  }
  bool Button(const Rect& r, const std::string& caption) override {
    ImGui::SetCursorPos(ImVec2(r.x, r.y));
    ImGui::PushID(next++);
    bool pressed = ImGui::Button(caption.c_str(), ImVec2(r.width, r.height));
    ImGui::PopID();
    return pressed;
  }
};

}  // namespace

// The texture belongs to the renderer, so the panel has to go before the renderer does.
DevPanel::~DevPanel() {
  if (font_) SDL_DestroyTexture(font_);
  if (context_) ImGui::DestroyContext(context_);
}

bool DevPanel::Start() {
  if (context_) return true;
  if (failed_) return false;
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  TextCollector texts;
  texts.builder.AddRanges(ImGui::GetIO().Fonts->GetGlyphRangesDefault());
  texts.builder.AddText("0123456789");
  // A dry run of the callback: texts it first shows in later frames may lack glyphs unless the
  // default ranges cover them.
  overlay_.draw(texts);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(width_, height_);
  // ImGui's keys map to SDL scancodes, the same index Take uses for KeysDown.
  io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
  io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
  io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
  io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
  io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
  io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
  // ImGui keeps a pointer to the ranges, not a copy, so they must last until GetTexDataAsRGBA32
  // builds the atlas. BuildRanges appends, hence the clear.
  static ImVector<ImWchar> ranges;
  ranges.clear();
  texts.builder.BuildRanges(&ranges);
  ImFontConfig config;
  config.FontNo = 0;
  bool fontOk = !fontFile_.empty() && io.Fonts->AddFontFromFileTTF(fontFile_.c_str(), 30.f, &config, ranges.Data);
  if (!fontOk) {
    Log::Warning("Developer panel: font '" + fontFile_ + "' cannot be read; the built-in font shows no Chinese");
    io.Fonts->AddFontDefault();
  }
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  font_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!font_) {
    Log::Warning(std::string("Developer panel cannot be drawn: ") + SDL_GetError());
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    // Stops Draw from retrying and logging again on each frame.
    failed_ = true;
    return false;
  }
  SDL_UpdateTexture(font_, nullptr, pixels, w * 4);
  SDL_SetTextureBlendMode(font_, SDL_BLENDMODE_BLEND);
  io.Fonts->SetTexID(font_);
  ImGui::StyleColorsDark();
  ImGui::GetStyle().FrameRounding = 6;
  Log::Info("Developer panel: drawn with Dear ImGui " IMGUI_VERSION);
  return true;
}

bool DevPanel::Take(const SDL_Event& e) {
  if (!context_ || !Shown()) return false;
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEMOTION:
      io.MousePos = ImVec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      io.MousePos = ImVec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // A press off the widgets stays with the game, but a left release is recorded wherever it
      // lands, so a button pressed on a widget does not stay down.
      if (e.type == SDL_MOUSEBUTTONDOWN && !overWidget_) return false;
      io.MouseDown[0] = e.type == SDL_MOUSEBUTTONDOWN;
      return overWidget_;
    case SDL_TEXTINPUT:
      io.AddInputCharactersUTF8(e.text.text);
      return io.WantTextInput;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.keysym.scancode < 512) io.KeysDown[e.key.keysym.scancode] = e.type == SDL_KEYDOWN;
      // Typing into a field does not also reach the game (H would hide the panel).
      return io.WantTextInput && e.key.keysym.sym != SDLK_ESCAPE;
    default:
      return false;
  }
}

void DevPanel::Draw() {
  if (!Shown() || !Start()) return;
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(width_, height_);
  io.DeltaTime = 1.f / 60.f;
  ImGui::NewFrame();
  // The window covers the canvas from its origin, so the callback's rectangles serve as window
  // positions unchanged.
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::Begin("PMHelper", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
  ImGuiWidgets widgets;
  overlay_.draw(widgets);
  // An active item counts too, so a drag begun on a widget stays with the panel after the pointer
  // leaves it.
  overWidget_ = ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive();
  ImGui::End();
  ImGui::Render();

  const ImDrawData* data = ImGui::GetDrawData();
  SDL_Rect savedClip{};
  const bool hadClip = SDL_RenderIsClipEnabled(renderer_);
  SDL_RenderGetClipRect(renderer_, &savedClip);
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    const ImDrawVert* v = list->VtxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) continue;
      // ClipRect holds two corners, not a size: (10, 20, 110, 60) becomes 10, 20 with width 100
      // and height 40.
      SDL_Rect clip{static_cast<int>(cmd.ClipRect.x), static_cast<int>(cmd.ClipRect.y),
                    static_cast<int>(cmd.ClipRect.z - cmd.ClipRect.x), static_cast<int>(cmd.ClipRect.w - cmd.ClipRect.y)};
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(renderer_, &clip);
      // Indices count from the command's own VtxOffset, so the vertex count shrinks with it: 500
      // vertices at offset 200 leave 300.
      const ImDrawVert* base = v + cmd.VtxOffset;
      SDL_RenderGeometryRaw(renderer_, static_cast<SDL_Texture*>(cmd.GetTexID()), &base->pos.x, sizeof(ImDrawVert),
                            reinterpret_cast<const SDL_Color*>(&base->col), sizeof(ImDrawVert), &base->uv.x,
                            sizeof(ImDrawVert), list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                            list->IdxBuffer.Data + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  // A null rectangle turns clipping off again when none was set before.
  SDL_RenderSetClipRect(renderer_, hadClip ? &savedClip : nullptr);
}

}  // namespace engine
#endif
