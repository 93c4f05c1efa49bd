/*
 * Stores and disposes the root component for both view bases through one null-tolerant helper.
 */
#include "foundation/ui/UiView.h"

#include "platform/ui/UI.h"

namespace {

void DisposeRoot(const std::shared_ptr<fgui::GComponent>& root) {
  if (root) root->Dispose();
}

}  // namespace

UiView::UiView(std::shared_ptr<fgui::GComponent> component) { UiView::Bind(std::move(component)); }

// Binding again replaces the pointer without disposing the previous root.
void UiView::Bind(std::shared_ptr<fgui::GComponent> component) { view = std::move(component); }

// The pointer is kept, so view still reads non-null after disposal.
void UiView::Dispose() { DisposeRoot(view); }

UiView2::UiView2(std::shared_ptr<fgui::GComponent> component) { UiView2::Bind(std::move(component)); }

void UiView2::Bind(std::shared_ptr<fgui::GComponent> component) { view = std::move(component); }

void UiView2::Dispose() { DisposeRoot(view); }
