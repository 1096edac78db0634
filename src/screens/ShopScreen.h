#pragma once
#include <cstdint>
#include <functional>

#include "screens/ScreenPart.h"

namespace hexmire {

// The shop: it opens by its card or for a purchase the coins do not cover (and then says why),
// and gives way, when it closes, to the screen and the bonus window it came from.
class ShopScreen : public ScreenPart {
  public:
    using ScreenPart::ScreenPart;

    ViewObject* shop = nullptr;
    ViewObject* notEnoughCoins = nullptr;  // the shop's line after a refused purchase

    void ShowShop();
    void HideShop();
    // Runs a purchase that asks for coins; a shop it opens names `what` and its price.
    void Buying(const char* what, std::int32_t price, const std::function<void()>& buy);

  private:
    void StopShopAnim();

    struct Wanted {
        const char* what = nullptr;
        std::int32_t price = 0;
    };
    Wanted _wanted;
};

}  // namespace hexmire
