// The round's printf: the pattern is the language's entry, and a text longer than the usual buffer
// (a monster's description with its stats) comes out whole.
#include "src/ui/hud_style.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/translation.h"

namespace eld {
namespace {

struct TableOff {
    ~TableOff() { engine::Translation::take_table(); }
};

TEST(HudStyle, FmtFillsTheTranslatedPatternAndKeepsLongTextsWhole) {
    TableOff off;
    EXPECT_EQ(HudStyle::fmt("Welle %d von %d", 2, 9), "Welle 2 von 9");
    engine::Translation::set_table({{"Welle %d von %d", "Wave %d of %d"}, {"Stufe", "Level"}});
    EXPECT_EQ(HudStyle::fmt("Welle %d von %d", 2, 9), "Wave 2 of 9");
    EXPECT_STREQ(HudStyle::tr("Stufe"), "Level");
    // Without an entry the source is the pattern.
    EXPECT_EQ(HudStyle::fmt("Gold %d", 5), "Gold 5");
    EXPECT_STREQ(HudStyle::tr("Fusionsstufe"), "Fusionsstufe");

    const std::string description(700, 'x');
    const std::string text = HudStyle::fmt("%s · %d", description.c_str(), 42);
    EXPECT_EQ(text, description + " · 42");
    EXPECT_EQ(HudStyle::fmt("%s", ""), "");
}

}  // namespace
}  // namespace eld
