// Every test plays this source tree's scene data, wherever the test program runs from. The
// program's own place is no guide to it: the wasm build's tests run under Node, whose executable
// is Node's, and an installed game's older data beside it (<prefix>/share/hexmire) was taken
// instead, silently, while a machine without one found none at all.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SourceAssets : public ::testing::Environment {
  public:
    void SetUp() override { setenv("HEXMIRE_ASSET_DIR", HEXMIRE_ASSET_DIR, 1); }
};

[[maybe_unused]] ::testing::Environment* const kSourceAssets =
    ::testing::AddGlobalTestEnvironment(new SourceAssets);

}  // namespace
