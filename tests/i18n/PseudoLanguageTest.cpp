// In the pseudo-language every text the game shows comes out of the catalogue in brackets: a
// letter outside them was set without passing through it, and stays English in every language.
// Walked over the whole tree (the screens not shown yet included) at every stop of the screens'
// tour. The privacy policy is translated a block at a time and its window wraps a block over
// several lines, so its lines are read in order, the whole policy, a bracket open across them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Languages.h"
#include "ScreenTour.h"
#include "engine/ViewObject.h"

namespace hexmire::test {
namespace {

// The letters of `text` outside brackets, `depth` the brackets open when it starts (and after
// it). Markup (<u>, </u>) is not text. English texts all have a Latin letter; numbers and
// arrows need no translation.
std::string LettersOutside(const std::string& text, int& depth) {
    std::string out;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text.compare(k, 3, "<u>") == 0 || text.compare(k, 4, "</u>") == 0) {
            k = text.find('>', k);
            continue;
        }
        const auto ch = static_cast<unsigned char>(text[k]);
        if (ch == '[') ++depth;
        if (ch == ']') depth = std::max(0, depth - 1);
        if (depth == 0 && std::isalpha(ch)) out += static_cast<char>(ch);
    }
    return out;
}

class PseudoLanguageTest : public ScreenTour {
  protected:
    void Collect(const ViewObject& o, const std::string& path, std::vector<std::string>& bad) const {
        const std::string here = path.empty() ? o.name : path + "/" + o.name;
        const auto& policy = UIController::instance->privacy.lines;
        const bool policyLine = std::find(policy.begin(), policy.end(), &o) != policy.end();
        int depth = 0;
        if (o.text && !policyLine && !LettersOutside(o.text->text, depth).empty())
            bad.push_back(here + ": \"" + o.text->text + "\"");
        for (const auto& c : o.Children()) Collect(*c, here, bad);
    }
};

TEST_F(PseudoLanguageTest, EveryShownTextPassesThroughTheCatalogue) {
    const ScopedLanguage language(kPseudo);
    ASSERT_EQ(LanguageInUse(), kPseudo);
    std::map<int, std::string> policy;  // the policy's lines by number, as its window showed them
    std::string why;                    // the shop's reason
    Tour([&](const std::string& where) {
        if (where == "the shop") why = UIController::instance->shop.notEnoughCoins->Text().text;
        std::vector<std::string> bad;
        Collect(*Engine::Get().Root(), "", bad);
        for (const std::string& b : bad) ADD_FAILURE() << where << ": not through the catalogue: " << b;
        const PrivacyScreen& privacy = UIController::instance->privacy;
        if (privacy.policyText->ActiveInScene())
            for (std::size_t k = 0; k < privacy.lines.size(); ++k)
                policy[privacy.TopLine() + static_cast<int>(k)] = privacy.lines[k]->Text().text;
    });
    // Too poor for the hammer, the shop said why.
    EXPECT_NE(why.find("[Ñöt éñöügh"), std::string::npos) << why;
    // The whole policy was shown, translated.
    ASSERT_FALSE(policy.empty());
    EXPECT_EQ(policy.begin()->first, 0);
    EXPECT_EQ(policy.rbegin()->first + 1, static_cast<int>(policy.size())) << "a line was never shown";
    EXPECT_NE(policy.begin()->second.find("[Héxmîré"), std::string::npos) << policy.begin()->second;
    int depth = 0;
    for (const auto& [number, line] : policy) {
        const std::string outside = LettersOutside(line, depth);
        EXPECT_TRUE(outside.empty()) << "the policy's line " << number + 1
                                     << " is not through the catalogue: \"" << line << "\"";
    }
    EXPECT_EQ(depth, 0) << "the policy's last block is cut short";
}

}  // namespace
}  // namespace hexmire::test
