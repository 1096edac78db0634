#pragma once
#include <string>

#include "widgets/SingleButton.h"

namespace hexmire {

// A switch of the settings kept in the preferences under `key` (1 on, else off): a tap flips it,
// and its picture shows which.
class PrefSwitch : public SingleButton {
  public:
    explicit PrefSwitch(std::string prefKey) : key(std::move(prefKey)) {}
    std::string key;

    bool GetValue() const override;
    void Click() override;
};

}  // namespace hexmire
