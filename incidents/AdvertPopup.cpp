/*
 * Opens the popup, fills in its texts and leads both buttons into one closing path. CloseThen
 * enters the closing guard, plays the transition and starts DisposeLater, which disposes the view
 * before it runs the caller's callback. A popup without content is still returned, but with no
 * texts set and no buttons wired.
 */
#include "incidents/AdvertPopup.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"

AdvertPopup::AdvertPopup()
    : PopupController<TownEvent::UI_AdvertisementPopup>("TownEvent", "AdvertisementPopup", CreateWay::UiRoot) {}

std::shared_ptr<fgui::GComponent> AdvertPopup::AdvertButton() const {
  // The conditional yields a temporary pointer, which the const reference keeps alive until the
  // function ends.
  const auto& body = view ? view->m_Advertisement : nullptr;
  return body && body->m_Button ? body->m_Button->component() : nullptr;
}

std::shared_ptr<fgui::GComponent> AdvertPopup::CloseButton() const {
  const auto& body = view ? view->m_Advertisement : nullptr;
  return body && body->m_closeButton ? body->m_closeButton->view : nullptr;
}

bool AdvertPopup::Closing() const { return view && PopupGuard::IsClosing(view->view); }

std::shared_ptr<AdvertPopup> AdvertPopup::Open(const std::optional<Texts>& texts, std::function<void()> onClose,
                                               std::function<void()> onAdvert) {
  auto popup = std::make_shared<AdvertPopup>();
  const auto& body = popup->view ? popup->view->m_Advertisement : nullptr;
  if (!body) {
    engine::Log::Warning("小镇事件：广告弹窗没有内容");
    return popup;
  }
  if (texts) {
    if (body->m_text) body->m_text->SetText(texts->text);
    if (body->m_TextTitle) body->m_TextTitle->SetText(texts->title);
    if (body->m_icon) body->m_icon->SetUrl(texts->icon);
  }
  // Must come before AdvertButton is asked below, because setting the address is what loads the
  // component that it returns.
  if (body->m_Button) body->m_Button->SetUrl(kAdvertButton);
  // The buttons hold the popup until its view is disposed, which clears them.
  if (auto close = popup->CloseButton())
    close->onClick.Set([popup, onClose = std::move(onClose)] { popup->CloseThen(onClose); });
  if (auto advert = popup->AdvertButton())
    advert->onClick.Set([popup, onAdvert = std::move(onAdvert)] { popup->CloseThen(onAdvert); });
  else
    engine::Log::Warning("小镇事件：广告按钮没有加载");
  return popup;
}

void AdvertPopup::CloseThen(std::function<void()> after) {
  // Only the press that enters the guard goes on, so two quick presses, even on different buttons,
  // run one callback.
  if (!view || !PopupGuard::Enter(view->view)) {
    engine::Log::Info("小镇事件：广告弹窗正在关闭，这次点击不算");
    return;
  }
  if (view->m_t1) view->m_t1->Play();
  engine::Engine* e = engine::Engine::Current();
  // Without an engine nothing can run the delay, so the dispose and the callback happen at once,
  // in the same order as in the delayed path.
  if (!e) {
    Dispose();
    if (after) after();
    return;
  }
  // The wait touches nothing but the popup itself, which it keeps alive.
  e->StartTask(DisposeLater(shared_from_this(), std::move(after)), std::weak_ptr<const void>(view->view));
}

// Both parameters are taken by value so that they live in the coroutine's frame across the wait;
// references could dangle by then. The callback comes last and so finds the popup already
// disposed.
engine::Task AdvertPopup::DisposeLater(std::shared_ptr<AdvertPopup> popup, std::function<void()> after) {
  co_await engine::Delay{kCloseDelay};
  popup->Dispose();
  if (after) after();
}
