#pragma once

namespace Assets::Scripts::Common {

class CommonFunc {};

}  // namespace Assets::Scripts::Common
