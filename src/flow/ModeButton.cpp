#include "flow/ModeButton.h"

#include <string>
#include <utility>

#include "base/Log.h"
#include "board/ModeController.h"
#include "engine/Engine.h"
#include "engine/ViewObject.h"

namespace hexmire {

namespace {
// The number alone: the coin picture stands beside the label in the scene.
std::string PriceLabel(std::int32_t price) {
    return std::to_string(price);
}
}  // namespace

void ModeButton::Awake() {
    Object()->Button().onClick.Add(this, &ModeButton::ChooseField);
}

void ModeButton::OnDestroy() {
    if (Object()->button) Object()->button->onClick.Remove(this, &ModeButton::ChooseField);
}

void ModeButton::ChooseField() {
    if (ModeController* modes = GetEngine() ? GetEngine()->Find<ModeController>() : nullptr)
        modes->GetCurrentShape(thisShape);
}

void ModePriceText::OnEnable() {
    price = Object();
    Log::Info(std::to_string(_price));
    price->Text().text = PriceLabel(_price);
}

void NewField::OpenPop_up() {
    if (!onClicked) return;
    // Taken out first: a handler may set a new one, which then waits for the next call.
    std::function<void(bool)> handler = std::move(onClicked);
    onClicked = nullptr;
    handler(open);
}

void NewFieldPriceText::OnEnable() {
    price = Object();
    price->Text().text = PriceLabel(_price);
}

}  // namespace hexmire
