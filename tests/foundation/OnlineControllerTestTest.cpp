/*
 * Builds the popup from the loaded CloudLoading package, checks that two clicks add 100 each to
 * the bar and that PlayAd throws, then disposes of the popup before the package it was built from
 * is removed.
 */
#include "foundation/OnlineControllerTest.h"

#include <gtest/gtest.h>

TEST(OnlineControllerTestTest, ClickOnTheBarAddsOneHundredUpToItsMaximum) {
  ASSERT_TRUE(fgui::UIPackage::AddPackage(std::string(MORVENFOLD_SOURCE_DIR) + "/Assets/Package/Vestrane/CloudLoading"));
  {
    OnlineControllerTest popup;
    ASSERT_TRUE(popup.theBar);
    EXPECT_EQ(popup.theBar->max(), 3600);
    float before = popup.theBar->value();
    popup.theBar->onClick.Call();
    popup.theBar->onClick.Call();
    EXPECT_EQ(popup.theBar->value(), before + 200);
    fgui::EventContext context;
    EXPECT_THROW(popup.PlayAd(context), std::logic_error);
    popup.Dispose();
  }
  fgui::UIPackage::RemoveAllPackages();
  fgui::GRoot::inst()->RemoveChildren(0, -1, true);
}
