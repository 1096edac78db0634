// The pictures of the window's first frame, painted as the renderer asks for them: the privacy
// notice over the main screen of a first start, at the sizes of a window of 540 x 960 (what the
// front end asked for, one line each, in the order it asked). Their painting was most of the
// first frame's own work.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "render/PictureArt.h"

using namespace hexmire;

namespace {

// One request to the painter. The pictures are painted per request, so the same id may stand in
// the list twice at different sizes: "button.round" comes at 63 x 63 and again at 35 x 35, and
// both rows count.
struct Asked {
    // Points at a string literal, so it needs no owner. A preview's id carries its shape as rows
    // of 0 and 1 parted by slashes: the first one has nine rows of seven.
    const char* id;
    // The size depends on the window. "dim" shows the proportion kept at a smaller scale: 540 /
    // 7.5 = 72 and 960 / 7.5 = 128.
    int w, h;
    Color tint;
};

// The table is built on the first call and shared by reference after that, so later passes over it
// copy nothing.
const std::vector<Asked>& FirstScreen() {
    static const std::vector<Asked> asked{
        {"button.round", 63, 63, {0.165f, 0.216f, 0.431f, 1}},
        {"icon.gear", 33, 33, {1.000f, 1.000f, 1.000f, 1}},
        {"icon.help", 33, 33, {1.000f, 1.000f, 1.000f, 1}},
        {"panel.hud", 172, 51, {0.118f, 0.157f, 0.314f, 1}},
        {"icon.coin", 31, 31, {1.000f, 1.000f, 1.000f, 1}},
        {"logo", 90, 90, {1.000f, 1.000f, 1.000f, 1}},
        {"panel.mode", 158, 145, {0.133f, 0.180f, 0.361f, 1}},
        {"preview.0011100/1111111/1111111/1111111/1111111/1111111/1111111/0111110/0001000",
         105,
         72,
         {0.435f, 0.549f, 0.910f, 1}},
        {"button.round", 35, 35, {0.165f, 0.216f, 0.431f, 1}},
        {"icon.crown", 18, 18, {1.000f, 1.000f, 1.000f, 1}},
        {"preview.111111111111/111111111111/111111111111/111111111111/111111111111/111111111111/111111111111",
         52,
         72,
         {0.435f, 0.549f, 0.910f, 1}},
        {"preview.111111111/111111111/111111111/111111111/111111111/111111111/111111111/111111111",
         78,
         72,
         {0.435f, 0.549f, 0.910f, 1}},
        {"preview.11100000000/11111000000/11111110000/11111111100/11111111111/11111111110/11111111000/"
         "11111100000/11110000000",
         71,
         72,
         {0.435f, 0.549f, 0.910f, 1}},
        {"preview.111100001111/111110001111/111110011111/010111111100/000011110000/000011111000/111111011110/"
         "111110011111/111100001111",
         66,
         72,
         {0.435f, 0.549f, 0.910f, 1}},
        {"preview.111111111111/111111111111/111111011111/111100000111/111100000111/111100000111/111110001111/"
         "111111111111/111111111111",
         66,
         72,
         {0.435f, 0.549f, 0.910f, 1}},
        {"preview.111111111111/011111111111/001111111100/000111110000/000001110000/000011110000/001111111000/"
         "001111111110/111111111111",
         66,
         72,
         {0.435f, 0.549f, 0.910f, 1}},
        {"preview.00111000000/01111100000/01111100000/01111100000/00010110100/00000011111/00000011111/"
         "00000011111/00000001110",
         78,
         72,
         {0.435f, 0.549f, 0.910f, 1}},
        {"preview.001011111000/011111111110/111111111111/111111111111/111101010111/110000000001/000000000001",
         48,
         72,
         {0.435f, 0.549f, 0.910f, 1}},
        {"preview.111000000000/111111000000/111111111000/111111111111/111111111111/111111111111/111111111000/"
         "111111000000/111000000000",
         66,
         72,
         {0.435f, 0.549f, 0.910f, 1}},
        {"preview.11111111111/11111111111/11111111100/11111111111/11111111111/11111111111/11111111100/"
         "11111111111/11111111111",
         71,
         72,
         {0.435f, 0.549f, 0.910f, 1}},
        {"icon.shop", 63, 63, {1.000f, 1.000f, 1.000f, 1}},
        {"dim", 72, 128, {0.020f, 0.031f, 0.078f, 1}},
        {"panel.card", 450, 489, {0.957f, 0.965f, 0.988f, 1}},
        {"panel.header", 391, 63, {0.298f, 0.431f, 0.961f, 1}},
        {"button.primary", 293, 65, {0.180f, 0.769f, 0.478f, 1}},
        {"icon.check", 32, 32, {1.000f, 1.000f, 1.000f, 1}},
        {"button.secondary", 293, 57, {0.165f, 0.216f, 0.431f, 1}},
    };
    return asked;
}

// One iteration paints the whole list, so the reported time is the sum for all 27 pictures and not
// a mean per picture. Adding or dropping a row changes what the figure means against earlier runs.
void BM_PicturesOfTheFirstFrame(benchmark::State& state) {
    // DoNotOptimize makes each result count as used; without it the compiler could drop painting
    // whose outcome nobody reads.
    for (auto _ : state)
        for (const Asked& a : FirstScreen())
            benchmark::DoNotOptimize(GeneratePicture(a.id, a.w, a.h, a.tint));
}
BENCHMARK(BM_PicturesOfTheFirstFrame)->Unit(benchmark::kMillisecond);

// The largest of them, the privacy notice's card, alone.
void BM_PrivacyCard(benchmark::State& state) {
    // The arguments repeat the "panel.card" row of FirstScreen and must change with it, or the two
    // timings no longer compare. At 450 x 489 the card has 220,050 pixels, more than the other 26
    // pictures together (178,251).
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneratePicture("panel.card", 450, 489, {0.957f, 0.965f, 0.988f, 1}));
}
// Uses the same unit as the whole-frame benchmark, so the card's share can be read off directly.
BENCHMARK(BM_PrivacyCard)->Unit(benchmark::kMillisecond);

}  // namespace
