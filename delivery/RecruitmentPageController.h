#pragma once
// The recruitment panel: three drawn cards, a redraw after a rewarded advert, and the hire of the
// card whose button is pressed. The rider page charges the hire price before it opens the panel;
// the panel itself charges nothing and can only be left by a hire that gives a rider.
#include <memory>
#include <string>
#include <vector>

#include "delivery/CardPoolBig.h"
#include "foundation/ui/ViewController.h"
#include "views/Popup/UI_Card.h"
#include "views/Popup/UI_DelvieryManBiographyPanel.h"

class DeliveryRider;

class RecruitmentPageController : public ViewController<Popup::UI_DelvieryManBiographyPanel> {
public:
  static constexpr int kCardCount = 3;

  // How a card of one kind looks on the panel and in the reveal.
  struct CardLook {
    std::string background;
    std::string qualityText;
    std::string colour;
    std::string profile;
    std::string reveal;
  };
  static CardLook LookOf(const DeliveryManCardPoolRow& card);

  std::shared_ptr<fgui::GObject> refreshBtn;
  std::vector<CardPoolBig::Card> RandomCards;
  bool isZero = true;

  // Binds the panel (already full screen on the UI root) and makes the first draw.
  explicit RecruitmentPageController(std::shared_ptr<Popup::UI_DelvieryManBiographyPanel> panel);
  ~RecruitmentPageController() override = default;
  RecruitmentPageController(const RecruitmentPageController&) = delete;
  RecruitmentPageController& operator=(const RecruitmentPageController&) = delete;

  // Draws three cards at the HR room's level and shows them; the card page flips each time.
  void RefreshDelvieryMan();
  // The redraw button: a rewarded advert, then a new draw.
  void RefreshHandler();
  // Fills one card slot; a slot the draw left without a card is hidden, so it cannot be hired.
  void ItemRenderer(int index, const std::shared_ptr<Popup::UI_Card>& item);
  // A hire button: hires the card's rider; the panel stays open when that gives no rider.
  void CardHireHandler(fgui::EventContext& context);
  // The new-rider reveal, closed by a click anywhere.
  static void AddCharacter(const std::string& name, const std::string& quality, const std::string& url);

  // The level of the headquarters' HR room, which keys the draw's odds; 0 without the room.
  static int HrLevel();

  // The rider the panel hired; null before.
  DeliveryRider* Hired() const;

private:
  // Handlers on the panel's buttons reach the controller only while it lives.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  engine::Ref<DeliveryRider> hired_;
};
