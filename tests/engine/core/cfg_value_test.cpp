/*
 * Pins the text form of CfgValue from both sides: what to_text writes must come back through parse
 * equal and of the same kind, and malformed text must yield an empty optional. The last test
 * covers the typed reads, which convert between number kinds and otherwise hand back the caller's
 * default. The tests share no state.
 */
#include "engine/core/cfg_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace eld::engine;

TEST(CfgValue, EveryTypeReadsBackUnchanged) {
    CfgValue::Record record{{"gold", CfgValue(5)}, {"ids", CfgValue::text_list({"a", "b c"})},
                            {"nested", CfgValue(CfgValue::Record{{"x", CfgValue(0.1)}})}};
    // 5e-324 is the smallest positive double and 1.0 / 3.0 has no exact decimal form, so a writer
    // that drops digits fails here. The string with a NUL needs its explicit length 3, or it would
    // end after "a".
    const CfgValue cases[] = {
        CfgValue(0), CfgValue(-42), CfgValue(int64_t(9'000'000'000'000'000'000)),
        CfgValue(0.1), CfgValue(2.0), CfgValue(-1e300), CfgValue(5e-324), CfgValue(1.0 / 3.0),
        CfgValue(std::numeric_limits<double>::infinity()), CfgValue(true), CfgValue(false),
        CfgValue(""), CfgValue("Zitadelle \"Eldspire\"\n\tß ü 🏰 \\ = [ ] ; #"), CfgValue(std::string("a\0b", 3)),
        CfgValue(CfgValue::List{}), CfgValue(CfgValue::List{CfgValue(1), CfgValue("x"), CfgValue(CfgValue::List{})}),
        CfgValue(record), CfgValue(CfgValue::Record{}), CfgValue(glm::ivec2(3, -4)), CfgValue::point(1.5, -0.1),
        CfgValue(),
    };
    for (const CfgValue& v : cases) {
        std::string text = v.to_text();
        auto back = CfgValue::parse(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, v) << text;
        EXPECT_EQ(back->kind(), v.kind()) << text;
    }
    // A real that happens to be whole stays a real.
    EXPECT_EQ(CfgValue::parse(CfgValue(2.0).to_text())->kind(), CfgValue::Kind::REAL);
    // NaN is unequal to itself as a double, so it is checked with isnan instead of in the equality
    // loop.
    auto nan = CfgValue::parse(CfgValue(std::nan("")).to_text());
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(nan->as_real()));
}

TEST(CfgValue, MalformedTextIsRefused) {
    // 99999999999999999999 exceeds the int64 maximum of about 9.22e18, and "1 2" is a valid value
    // with text left over.
    for (const char* bad : {"", "[1, 2", "{\"a\" 1}", "\"open", "12abc", "Cell(1.5, 2)", "Point(1,)", "tru", "[1,,2]",
                            "\"bad \\q escape\"", "99999999999999999999", "1 2"}) {
        EXPECT_FALSE(CfgValue::parse(bad).has_value()) << bad;
    }
    // Nesting deep enough to exhaust a stack is refused, not followed.
    EXPECT_FALSE(CfgValue::parse(std::string(100000, '[') + std::string(100000, ']')).has_value());
}

TEST(CfgValue, TypedReadsFallBackOnOtherTypes) {
    // Text is not parsed as a number, so "12" gives the default 7, while the real 2.6 below is
    // rounded to 3, not cut to 2.
    EXPECT_EQ(CfgValue("12").as_int(7), 7);
    EXPECT_EQ(CfgValue(2.6).as_int(7), 3);
    EXPECT_DOUBLE_EQ(CfgValue(4).as_real(0.5), 4.0);
    EXPECT_TRUE(CfgValue(1).as_bool(true));  // an integer is not a boolean: the default
    EXPECT_FALSE(CfgValue(1).as_bool(false));
    EXPECT_EQ(CfgValue(3).as_text("d"), "d");
    EXPECT_EQ(CfgValue(true).as_cell({1, 1}), glm::ivec2(1, 1));
    // Elements that are not text are dropped without a placeholder, so three elements give two.
    EXPECT_EQ(CfgValue(CfgValue::List{CfgValue("a"), CfgValue(2), CfgValue("b")}).as_text_list(),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(CfgValue(5).field("x").is_none());
}
