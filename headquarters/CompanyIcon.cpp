/*
 * Maps a room kind to its icon with a plain switch that keeps no state; a value that matches no
 * case falls through to the final empty string.
 */
#include "headquarters/CompanyIcon.h"

std::string CompanyIcon::URL(RoomBase::RoomType type) {
  using T = RoomBase::RoomType;
  switch (type) {
    case T::Management: return "ui://sn18zihkhb0y1e";
    case T::Reception: return "ui://sn18zihkhb0y1h";
    case T::Train: return "ui://sn18zihkhb0y1g";
    case T::Hr: return "ui://sn18zihkhb0y1i";
    case T::Research: return "ui://sn18zihkhb0y1f";
    case T::Sofa: return "ui://sn18zihkhb0y18";
    case T::Arcade: return "ui://sn18zihkhb0y1d";
    case T::Sauna: return "ui://sn18zihkhb0y1j";
    case T::Spa: return "ui://sn18zihkhb0y19";
  }
  return "";
}
