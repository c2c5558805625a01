// Drawing by pixels: GDI's end-point rules, text metrics, bitmaps, copying.
#include "platform/ui/BitmapObject.h"
#include "platform/ui/PainterControl.h"
#include "platform/ui/SvgRenderer.h"
#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t Red = 0x0000FF;
constexpr uint32_t Blue = 0xFF0000;
constexpr uint32_t White = 0xFFFFFF;

struct PainterFixture : ::testing::Test {
    PainterControl painter;
    void SetUp() override {
        painter.Move(0, 0, 20, 12);
        painter.SetBackColor(White);
        painter.Clear();
    }
};

TEST_F(PainterFixture, RectangleLeavesOutRightAndBottomEdge) {
    painter.SetPen(Red);
    painter.SetBrush(Blue);
    painter.DrawRect(2, 2, 8, 6);
    EXPECT_EQ(painter.GetPixel(2, 2), Red);  // outline corners
    EXPECT_EQ(painter.GetPixel(7, 5), Red);
    EXPECT_EQ(painter.GetPixel(7, 2), Red);
    EXPECT_EQ(painter.GetPixel(3, 3), Blue);  // fill inside
    EXPECT_EQ(painter.GetPixel(6, 4), Blue);
    EXPECT_EQ(painter.GetPixel(8, 5), White);  // right edge is outside
    EXPECT_EQ(painter.GetPixel(7, 6), White);  // bottom edge is outside
    EXPECT_EQ(painter.GetPixel(1, 1), White);
}

TEST_F(PainterFixture, RectangleWithoutPenFillsOneLess) {
    painter.SetNullPen();
    painter.SetBrush(Blue);
    painter.DrawRect(2, 2, 8, 6);
    EXPECT_EQ(painter.GetPixel(2, 2), Blue);
    EXPECT_EQ(painter.GetPixel(6, 4), Blue);
    EXPECT_EQ(painter.GetPixel(7, 4), White);
    EXPECT_EQ(painter.GetPixel(6, 5), White);
}

TEST_F(PainterFixture, LineLeavesOutItsEndPoint) {
    painter.SetPen(Red);
    painter.DrawLine(1, 1, 6, 1);
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(painter.GetPixel(x, 1), Red) << x;
    EXPECT_EQ(painter.GetPixel(6, 1), White);
    painter.DrawLine(10, 8, 10, 3);  // upwards
    EXPECT_EQ(painter.GetPixel(10, 8), Red);
    EXPECT_EQ(painter.GetPixel(10, 4), Red);
    EXPECT_EQ(painter.GetPixel(10, 3), White);
    painter.DrawLine(0, 11, 3, 8);  // diagonal
    EXPECT_EQ(painter.GetPixel(0, 11), Red);
    EXPECT_EQ(painter.GetPixel(2, 9), Red);
    EXPECT_EQ(painter.GetPixel(3, 8), White);
}

TEST_F(PainterFixture, HollowBrushKeepsTheInside) {
    painter.SetPen(Red);
    painter.SetHollowBrush();
    painter.DrawRect(0, 0, 5, 5);
    EXPECT_EQ(painter.GetPixel(2, 2), White);
    EXPECT_EQ(painter.GetPixel(4, 2), Red);
}

TEST_F(PainterFixture, MeasuringAnEmptyTextGivesTheLineHeight) {
    painter.SetFontText(u"微软雅黑, 11, 0, 0, 0, 0, 0");
    SizeInfo empty = painter.MeasureText(u"");
    SizeInfo one = painter.MeasureText(u"岑aA雾");
    EXPECT_EQ(empty.Width, 0);
    EXPECT_GT(empty.Height, 0);
    EXPECT_EQ(empty.Height, one.Height);
    EXPECT_GT(one.Width, painter.MeasureText(u"a").Width);
    // A bigger font measures taller.
    painter.SetFontText(u"微软雅黑, 20, 0, 0, 0, 0, 0");
    EXPECT_GT(painter.MeasureText(u"").Height, empty.Height);
}

TEST_F(PainterFixture, TextIsDrawnInTheTextColour) {
    painter.SetTextColor(Red);
    painter.SetFontText(u"微软雅黑, 14, 1, 0, 0, 0, 0");
    painter.DrawText(0, 0, u"雾雾");
    int red = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            if (painter.GetPixel(x, y) == Red) ++red;
    EXPECT_GT(red, 5);
}

TEST_F(PainterFixture, ColourKeyLeavesOutTheKeyColour) {
    PainterControl src;
    src.Move(0, 0, 4, 4);
    src.Clear(0x00FF00);
    src.SetPixel(1, 1, Red);
    BitmapObject bmp = src.GetImage();
    ASSERT_FALSE(bmp.IsEmpty());
    painter.DrawBitmap(bmp, 10, 2, 0, 0, BitmapColorKey, 0x00FF00);
    EXPECT_EQ(painter.GetPixel(11, 3), Red);
    EXPECT_EQ(painter.GetPixel(10, 2), White);
    painter.DrawBitmap(bmp, 0, 0);  // plain copy
    EXPECT_EQ(painter.GetPixel(0, 0), 0x00FF00u);
    // Stretched to twice the size.
    painter.DrawBitmap(bmp, 12, 0, 8, 8, BitmapCopy);
    EXPECT_EQ(painter.GetPixel(14, 2), Red);
}

TEST_F(PainterFixture, CopyToWindowCopiesTheImage) {
    PainterControl surface;
    surface.Move(0, 0, 20, 12);
    painter.SetPen(Red);
    painter.DrawLine(0, 0, 5, 0);
    painter.CopyToWindow(&surface);
    EXPECT_EQ(surface.GetPixel(4, 0), Red);
    EXPECT_EQ(surface.GetPixel(5, 0), White);
}

// A copy of the target's whole size may share the picture; whatever either
// side draws afterwards, by any kind of drawing, stays its own. The second
// size is a big picture, which lives in a block of its own.
TEST_F(PainterFixture, CopiedPicturesStayApartAfterwards) {
    const SizeInfo sizes[] = {{20, 12}, {900, 500}};
    const std::vector<std::pair<const char*, void (*)(PainterControl&)>> drawings = {
        {"rectangle", [](PainterControl& p) { p.SetPen(Blue); p.SetBrush(Blue); p.DrawRect(3, 3, 6, 6); }},
        {"clear", [](PainterControl& p) { p.Clear(Blue); }},
        {"pixel", [](PainterControl& p) { p.SetPixel(4, 4, Blue); }},
        {"thin line", [](PainterControl& p) { p.SetPen(Blue); p.DrawLine(4, 4, 9, 4); }},
    };
    for (const SizeInfo size : sizes)
    for (const auto& [name, draw] : drawings) {
        for (bool onSource : {true, false}) {
            PainterControl source, target;
            source.Move(0, 0, size.Width, size.Height);
            target.Move(0, 0, size.Width, size.Height);
            source.Clear(White);
            source.SetPixel(1, 1, Red);
            source.CopyToWindow(&target);
            draw(onSource ? source : target);
            PainterControl& drawn = onSource ? source : target;
            PainterControl& other = onSource ? target : source;
            EXPECT_EQ(drawn.GetPixel(4, 4), Blue) << name << onSource;
            EXPECT_EQ(other.GetPixel(4, 4), White) << name << onSource;
            EXPECT_EQ(other.GetPixel(1, 1), Red) << name << onSource;
            // A painter copied as an object draws on a picture of its own.
            const uint32_t kept = drawn.GetPixel(1, 1);
            PainterControl twin;
            ASSERT_TRUE(twin.Assign(drawn));
            twin.SetPixel(1, 1, 0x00FF00);
            EXPECT_EQ(drawn.GetPixel(1, 1), kept) << name << onSource;
            // Resized, the picture keeps what it had and takes the background around it.
            drawn.SetBackColor(Blue);
            drawn.Move(0, 0, size.Width + 10, size.Height + 10);
            EXPECT_EQ(drawn.GetPixel(1, 1), kept) << name << onSource;
            EXPECT_EQ(drawn.GetPixel(size.Width + 5, size.Height + 5), Blue) << name << onSource;
            EXPECT_EQ(other.GetPixel(4, 4), White) << name << onSource;
        }
    }
}

// The target's own picture and the sizes it went through do not show under a
// copy that covers it; a smaller copy leaves the rest of the target as it was.
TEST_F(PainterFixture, CopyCoversTheTargetOnlyWhereItReaches) {
    PainterControl target;
    target.Move(0, 0, 10, 6);
    target.Clear(Blue);
    target.SetBackColor(Blue);
    target.Move(0, 0, 30, 12);
    target.Move(0, 0, 20, 12);  // resizes not yet applied to its image
    painter.SetPixel(2, 2, Red);
    painter.CopyToWindow(&target);
    EXPECT_EQ(target.GetImage().GetSize().Width, 20);
    EXPECT_EQ(target.GetPixel(2, 2), Red);
    EXPECT_EQ(target.GetPixel(15, 10), White);
    target.Move(0, 0, 24, 12);
    painter.SetPixel(3, 3, Red);
    painter.CopyToWindow(&target);
    EXPECT_EQ(target.GetPixel(3, 3), Red);
    EXPECT_EQ(target.GetPixel(22, 5), Blue);  // beyond the copy: the target's background
}

// A window's painter follows its size at its next use, not at each resize:
// the image must come out as if every resize had made its own. A shrink cuts
// the picture for good; each resize fills what it adds with the background of
// its moment; a drawing in between sees the size of its moment.
TEST(PainterResizeTest, ResizesBeforeTheNextUseGiveTheImageEachWouldHaveMade) {
    struct Step {
        int width;             // the window's new width (height stays 4)
        uint32_t background;   // set just before the resize
        int drawAt;            // a red pixel drawn at (drawAt, 0) after it; -1: none
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<uint32_t> row;  // row 0 at the end
    } cases[] = {
        {"grow twice", {{4, White, 1}, {6, White, -1}, {8, White, -1}},
         {White, Red, White, White, White, White, White, White}},
        {"shrink then grow cuts", {{6, White, 4}, {3, White, -1}, {6, White, -1}},
         {White, White, White, White, White, White}},
        {"another background per resize", {{2, White, 0}, {4, Blue, -1}, {6, White, -1}},
         {Red, White, Blue, Blue, White, White}},
        {"background set after the resize", {{2, White, -1}, {4, White, -1}},
         {White, White, White, White}},
        {"drawn between resizes", {{2, White, -1}, {5, White, 4}, {3, White, -1}, {5, Blue, -1}},
         {White, White, White, Blue, Blue}},
        {"to nothing and back", {{3, White, 0}, {0, White, -1}, {3, Blue, -1}}, {Blue, Blue, Blue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PainterControl painter;
        painter.SetBackColor(White);
        painter.Move(0, 0, 1, 4);
        ASSERT_TRUE(painter.Create(nullptr));
        for (const Step& step : c.steps) {
            painter.SetBackColor(step.background);
            painter.Move(0, 0, step.width, 4);
            if (step.drawAt >= 0) painter.SetPixel(step.drawAt, 0, Red);
        }
        // Changed afterwards: no resize above may take it.
        painter.SetBackColor(0x00FF00);
        ASSERT_EQ(painter.GetImage().GetSize(), (SizeInfo{static_cast<int>(c.row.size()), 4}));
        for (size_t x = 0; x < c.row.size(); ++x) EXPECT_EQ(painter.GetPixel(static_cast<int>(x), 0), c.row[x]) << x;
    }
}

TEST_F(PainterFixture, BmpBytesRoundTrip) {
    painter.SetPixel(3, 4, Blue);
    BitmapObject bmp = painter.GetImage();
    ByteBlock bytes = bmp.ToBmpBytes(24);
    ASSERT_GT(bytes.Size(), 54);
    EXPECT_EQ(bytes.At(0), 'B');
    EXPECT_EQ(bytes.At(1), 'M');
    EXPECT_EQ(bytes.At(28), 24);  // bits per pixel
    BitmapObject back = BitmapObject::FromBytes(bytes);
    EXPECT_EQ(back.GetSize(), (SizeInfo{20, 12}));
    EXPECT_EQ(back.GetPixel(3, 4), Blue);
}

// The icon cache's PNG and the program's BMP bytes are read by Qt's own
// readers, without loading the image plugins (a start-up cost) to ask them.
TEST_F(PainterFixture, PngAndBmpBytesAreReadWithoutImagePlugins) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    painter.SetPixel(3, 4, Blue);
    const ByteBlock png = painter.GetImage().ToPngBytes();
    const ByteBlock bmp = painter.GetImage().ToBmpBytes(24);
    EXPECT_EXIT(
        {
            const bool read = BitmapObject::FromBytes(png).GetPixel(3, 4) == Blue &&
                              BitmapObject::FromBytes(bmp).GetPixel(3, 4) == Blue;
            std::_Exit(read ? (IsMappedIntoProcess("/imageformats/") ? 2 : 0) : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PainterFixture, ThirtyTwoBitBmpKeepsItsAlpha) {
    // A transparent picture with one opaque pixel, through 32-bit BMP bytes.
    ByteBlock svg(std::string_view("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
                                   "<rect x='1' y='2' width='1' height='1' fill='#0000ff'/></svg>"));
    BitmapObject picture = BitmapObject::FromBytes(SvgRenderer::RenderToImage(svg, 4, 4, 0, 0));
    ASSERT_TRUE(picture.HasAlpha());
    ByteBlock bytes = picture.ToBmpBytes(32);
    BitmapObject back = BitmapObject::FromBytes(bytes);
    ASSERT_TRUE(back.HasAlpha());
    painter.DrawBitmap(back, 0, 0);
    EXPECT_EQ(painter.GetPixel(1, 2), Blue);
    EXPECT_EQ(painter.GetPixel(0, 0), White);
    EXPECT_EQ(painter.GetPixel(3, 3), White);
    // All alpha bytes 0: an opaque picture, as Windows reads it.
    for (int i = 54; i < bytes.Size(); i += 4) bytes.Data()[i + 3] = 0;
    EXPECT_FALSE(BitmapObject::FromBytes(bytes).HasAlpha());
}

TEST_F(PainterFixture, ImageFollowsTheSizeAndKeepsItsContent) {
    painter.SetPixel(1, 1, Red);
    painter.Move(0, 0, 30, 30);
    EXPECT_EQ(painter.GetPixel(1, 1), Red);
    EXPECT_EQ(painter.GetPixel(25, 25), White);
}

}  // namespace
