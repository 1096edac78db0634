#pragma once
#include "platform/Platform.h"

namespace hexmire::test {

// Restores the platform's service pointers when the test ends, whatever it set.
class ScopedPlatform {
  public:
    ScopedPlatform() : saved_(Platform::Get()) {}
    ~ScopedPlatform() { Platform::Get() = saved_; }
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;
    Platform& operator*() const { return Platform::Get(); }
    Platform* operator->() const { return &Platform::Get(); }

  private:
    Platform saved_;
};

}  // namespace hexmire::test
