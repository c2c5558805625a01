// Colour notations of the colour picker.
#include "controls/ColourConversions.h"
#include "foundation/text/TextFunctions.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs a colour with the hue, saturation and lightness it converts to. Full saturation
// and white's lightness both read 240, and the colours 0x0000FF, 0x00FF00 and 0xFF0000 land on
// hues 0, 80 and 160.
TEST(ColourConversionsTest, RgbToHslTable) {
    struct Case {
        int32_t colour;
        int e, s, l;
    } cases[] = {
        {0x0000FF, 0, 240, 120}, {0x00FF00, 80, 240, 120}, {0xFF0000, 160, 240, 120},
        {0xFFFFFF, 0, 0, 240},   {0x000000, 0, 0, 0},      {0x808080, 0, 0, 120},
        {0x0080FF, 20, 240, 120},
        // The top byte is no part of the colour.
        {static_cast<int32_t>(0xFF0000FFu), 0, 240, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        // The count is asserted before indexing, so a short array fails here rather than being
        // read past its end.
        IntArray t = RgbToHsl(c.colour);
        ASSERT_EQ(t.Count(), 3);
        EXPECT_EQ(t[0], c.e);
        EXPECT_EQ(t[1], c.s);
        EXPECT_EQ(t[2], c.l);
    }
}

// Both hue 240 and hue -40 at full saturation give the grey 0x7F7F7F, as does lightness 120 with
// no saturation.
TEST(ColourConversionsTest, HslToRgbTable) {
    struct Case {
        double e, s, l;
        int32_t colour;
    } cases[] = {
        {0, 240, 120, 0x0000FF},   {40, 240, 120, 0x00FFFF}, {80, 240, 120, 0x00FF00},
        {160, 240, 120, 0xFF0000}, {240, 240, 120, 0x7F7F7F}, {0, 0, 240, 0xFFFFFF},
        {0, 0, 120, 0x7F7F7F},     {-40, 240, 120, 0x7F7F7F}, {0, 0, 0, 0},
        // Beyond the scale the channels keep their low 8 bits.
        {0, 0, 480, 0xFEFEFE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.e << "," << c.s << "," << c.l);
        EXPECT_EQ(HslToRgb(c.e, c.s, c.l), c.colour);
    }
    // 0x808080 does not survive the trip through E/S/L.
    IntArray t = RgbToHsl(0x808080);
    // 0x808080 converts to lightness 120 with no saturation, and that comes back as 0x7F7F7F, one
    // step lower in each channel.
    EXPECT_EQ(HslToRgb(t[0], t[1], t[2]), 0x7F7F7F);
}

// The text writes the colour's low byte first, so 0x0080FF prints as #FF8000, and -1 gives an
// empty text.
TEST(ColourConversionsTest, HexTexts) {
    EXPECT_EQ(ColourToHexText(0), Text(u"#000000"));
    EXPECT_EQ(ColourToHexText(0x0080FF), Text(u"#FF8000"));
    EXPECT_EQ(ColourToHexText(-1), Text());
    struct Case {
        const char16_t* text;
        uint32_t colour;
    } cases[] = {
        {u"#ff8000", 0x0080FF},  {u"FF8000", 0x0080FF},     {u"#FF80001", 0x0080FF},
        {u"#GG0000", 0xFF},      {u"#FF800011", 0x110080FF}, {u"#", 0},
        {u"", 0},                {u"abc#FF8000", 0x0080FF},  {u"0x12FF8000", 0x0080FF},
        {u"#FF80001122", 0x110080FF},
    };
    // The cases cover lowercase digits, a missing '#', trailing extra digits, two further digits
    // filling the top byte, and empty or invalid text.
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.text).ToUtf8());
        EXPECT_EQ(static_cast<uint32_t>(HexTextToColour(c.text)), c.colour);
    }
}

// SwapRedBlue exchanges the low and third bytes and drops the top byte, so 0xAA123456 becomes
// 0x563412.
TEST(ColourConversionsTest, DecimalNotationAndTypedNumbers) {
    EXPECT_EQ(SwapRedBlue(0x0000FF), 0xFF0000);
    EXPECT_EQ(SwapRedBlue(0x0080FF), 0xFF8000);
    EXPECT_EQ(SwapRedBlue(static_cast<int32_t>(0xAA123456u)), 0x563412);
    struct Case {
        const char16_t* text;
        int32_t value;
    } cases[] = {
        {u"255", 255},       {u"  -12x", -12},       {u"+7", 7},          {u"abc", 0},
        {u"", 0},            {u"16744448", 16744448}, {u"99999999999", INT32_MAX},
        {u"-99999999999", INT32_MIN}, {u"2147483647", INT32_MAX}, {u"-2147483648", INT32_MIN},
    };
    // Per these cases, leading spaces and a sign are accepted, reading stops at the first
    // non-digit, text without a leading digit gives 0, and values past the int32 range clamp to
    // INT32_MAX or INT32_MIN.
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.text).ToUtf8());
        EXPECT_EQ(LeadingInt32(c.text), c.value);
    }
}

}  // namespace
