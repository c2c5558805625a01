// Rich edit, popup menu, common dialog, SVG rendering, fonts as text.
#include "platform/ui/AppInstance.h"
#include "platform/ui/BitmapObject.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/FontText.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/RichEditControl.h"
#include "platform/ui/SvgRenderer.h"
#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(FontTextTest, ParsesAndSubstitutes) {
    // The fields are read in order: face, point size, bold, italic, underline, a sixth field, then
    // angle; the underline field is a word rather than a digit and still reads as on.
    FontSpec s = ParseFontText(u"微软雅黑, 13, 1, 0, 真, 0, 900");
    EXPECT_EQ(s.Face, Text(u"微软雅黑"));
    EXPECT_EQ(s.PointSize, 13);
    EXPECT_TRUE(s.Bold);
    EXPECT_FALSE(s.Italic);
    EXPECT_TRUE(s.Underline);
    EXPECT_EQ(s.Angle, 900);
    EXPECT_EQ(SubstituteFontFace(u"微软雅黑"), Text(u"Noto Sans CJK SC"));
    EXPECT_EQ(SubstituteFontFace(u"Arial"), Text(u"Arial"));
    // 11 points at 96 DPI are 15 pixels (11 * 96 / 72 = 14.67).
    EXPECT_EQ(FontPointsToPixels(11), 15);
    // 12 points at 96 DPI are 12 * 96 / 72 = 16 pixels exactly, so the font carries a pixel size
    // rather than a point size.
    QFont f = QFontFromFontText(u"微软雅黑, 12, 1, 1, 0, 0, 0");
    EXPECT_EQ(f.pixelSize(), 16);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
}

TEST(ColourTest, SpecialValues) {
    // Values with a high byte set are special: 0xFFFFFFFF resolves to a fixed colour, 0xFF000000
    // takes the second argument, and a value with a zero high byte passes through unchanged.
    EXPECT_EQ(ResolveColor(0xFFFFFFFFu), 0xF0F0F0u);
    EXPECT_EQ(ResolveColor(0xFF000000u, 0x123456), 0x123456u);
    EXPECT_EQ(ResolveColor(0x00332211u), 0x332211u);
    // The value is laid out as 0x00BBGGRR, so 0x332211 has red 0x11 and blue 0x33.
    QColor c = ToQColor(0x00332211u);
    EXPECT_EQ(c.red(), 0x11);
    EXPECT_EQ(c.blue(), 0x33);
}

TEST(RichEditTest, CrLfAtTheBoundaryAndEditCommands) {
    RichEditControl box;
    // Text set before the window exists is kept as given; creating the window turns the lone \r
    // and the lone \n into \r\n.
    box.SetText(u"one\rtwo\nthree");
    box.Move(0, 0, 200, 100);
    ASSERT_TRUE(box.Create(nullptr));
    EXPECT_EQ(box.GetText(), Text(u"one\r\ntwo\r\nthree"));
    EXPECT_FALSE(box.CanUndo());
    box.SetSelection(0, 3);
    EXPECT_EQ(box.GetSelectedText(), Text(u"one"));
    // Clear removes only the selected "one" and leaves the line break; it is this edit that makes
    // undo available.
    box.Clear();
    EXPECT_EQ(box.GetText(), Text(u"\r\ntwo\r\nthree"));
    EXPECT_TRUE(box.CanUndo());
    box.Undo();
    EXPECT_EQ(box.GetText(), Text(u"one\r\ntwo\r\nthree"));
    box.SetReadOnly(true);
    box.SelectAll();
    int s = -1, e = -1;
    box.GetSelection(s, e);
    EXPECT_EQ(s, 0);
    // The text holds 15 UTF-16 units, but with each \r\n counted once the total is 3 + 1 + 3 + 1 +
    // 5 = 13.
    EXPECT_EQ(e, 13);  // a line break counts as one character
    box.Clear();       // read-only: nothing is deleted
    EXPECT_EQ(box.GetText(), Text(u"one\r\ntwo\r\nthree"));
}

class EditMenu : public PopupMenu {
public:
    // Builds the text the menu parses: a leading "1", then for each of the four records its four
    // listed fields followed by fixed fields, one of which is "1" only for the third record, the
    // separator.
    Text GetDesignText() const override {
        const char16_t* recs[][4] = {{u"0", u"顶级菜单", u"顶级菜单", u"9000"},
                                     {u"1", u"撤销(&U)", u"撤销", u"9001"},
                                     {u"1", u"", u"", u"0"},
                                     {u"1", u"全选(&A)", u"全选", u"9006"}};
        Text t = u"1";
        for (int i = 0; i < 4; ++i) {
            bool sep = i == 2;
            for (int k = 0; k < 4; ++k) t += Text(u"\n") + recs[i][k];
            t += Text(u"\n\n\n0\n0\n") + (sep ? u"1" : u"0") + u"\n0\n0";
        }
        return t;
    }
};

TEST(PopupMenuTest, ChosenItemArrivesAsCommandMessage) {
    EditMenu menu;
    // EnsureBuilt parses GetDesignText; the four records give four items, counting the top-level
    // record and the separator.
    ASSERT_TRUE(menu.EnsureBuilt());
    EXPECT_EQ(menu.ItemCount(), 4);
    menu.EnableItem(9001, false);
    EXPECT_FALSE(menu.IsItemEnabled(9001));
    EXPECT_TRUE(menu.IsItemEnabled(9006));
    WinControl owner;
    int command = 0;
    owner.WindowMessage.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        if (a.Arg1 == WM_COMMAND) command = static_cast<int>(a.Arg2);
        return 0;
    });
    int offer = 9006;
    // The chooser stands in for the user: TrackPopup takes its returned id, returns it, and sends
    // it to the owner as WM_COMMAND in Arg2; a disabled id yields 0 and sends nothing.
    PopupMenu::SetTestChooser([&](const PopupMenu&) { return offer; });
    EXPECT_EQ(menu.TrackPopup(owner, 10, 10), 9006);
    EXPECT_EQ(command, 9006);
    command = 0;
    offer = 9001;  // disabled items cannot be chosen
    EXPECT_EQ(menu.TrackPopup(owner, 10, 10), 0);
    EXPECT_EQ(command, 0);
    // Clearing the chooser keeps later menus from being answered by this lambda, which refers to
    // this test's locals.
    PopupMenu::SetTestChooser(nullptr);
    // Copies share the built menu.
    PopupMenu* copy = static_cast<PopupMenu*>(menu.Clone());
    EXPECT_FALSE(copy->IsItemEnabled(9001));
    delete copy;
}

TEST(CommonDialogTest, FilterAndTestResponder) {
    // Each "name|patterns" pair becomes "name (patterns)", with ";" between patterns turned into
    // spaces and pairs joined by ";;".
    EXPECT_EQ(CommonDialog::ToNativeFilter(u"文本|*.txt|表格|*.csv;*.txt"), Text(u"文本 (*.txt);;表格 (*.csv *.txt)"));
    // The responder replaces the real dialog: it sees the mode, fills FileName, and its return
    // value becomes Open's result.
    CommonDialog::SetTestResponder([](CommonDialog& d) {
        EXPECT_EQ(d.DialogMode, CommonDialog::SaveFile);
        d.FileName = u"/tmp/x.csv";
        return true;
    });
    CommonDialog dlg;
    dlg.DialogMode = CommonDialog::SaveFile;
    EXPECT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.FileName, Text(u"/tmp/x.csv"));
    CommonDialog::SetTestResponder(nullptr);
}

TEST(SvgRendererTest, RendersPngAndBmp) {
    ByteBlock svg(std::string_view(
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect x='0' y='0' width='5' height='10' fill='#ff0000'/></svg>"));
    // The 10x10 picture is drawn at 20x20, so the red left half covers x 0 to 9; pixel (2, 10)
    // reads 0x0000FF because pixels use the 0x00BBGGRR layout.
    ByteBlock png = SvgRenderer::RenderToImage(svg, 20, 20, 0, SvgRenderer::FormatPng);
    ASSERT_FALSE(png.IsEmpty());
    // Byte 1 of every PNG file is 'P', the first letter of the signature.
    EXPECT_EQ(png.At(1), 'P');
    BitmapObject img = AppInstance::PictureFromBytes(png);
    EXPECT_EQ(img.GetSize(), (SizeInfo{20, 20}));
    EXPECT_EQ(img.GetPixel(2, 10), 0x0000FFu);
    EXPECT_TRUE(img.HasAlpha());
    ByteBlock bmp = SvgRenderer::RenderToImage(svg, 20, 20, 0, SvgRenderer::FormatBmp);
    ASSERT_GT(bmp.Size(), 54);
    // The BMP header is 54 bytes long, and the 16-bit field at offset 28 holds the bits per pixel:
    // 24, so the image has no alpha channel.
    EXPECT_EQ(bmp.At(28), 24);
    BitmapObject b = BitmapObject::FromBytes(bmp);
    // Point (15, 10) lies outside the red rectangle, and the BMP is drawn on white.
    EXPECT_EQ(b.GetPixel(15, 10), 0xFFFFFFu);  // white background
    EXPECT_TRUE(SvgRenderer::RenderToImage(ByteBlock(std::string_view("not svg")), 5, 5, 0, 0).IsEmpty());
}

// Built-in resources by number: the type's folder first, then the top one;
// the number is the whole name before the dot. Each folder is listed once, so
// a second look-up must find the same bytes.
TEST(ResourcesTest, BuiltInResourcesAreFoundByNumberAndType) {
    const std::string root = std::string(CENWU_TEST_DATA) + "/../../resources/";
    struct Case { int id; const char16_t* type; const char* file; } cases[] = {
        {500, u"RCDATA", "RCDATA/500.svg"},
        {531, u"RCDATA", "RCDATA/531.svg"},
        {532, u"RCDATA", "532.bmp"},  // no such number in the type's folder
        {532, u"", "532.bmp"},
        {53, u"RCDATA", nullptr},     // "531.svg" is not number 53
        {5, u"", nullptr},
        {999, u"", nullptr},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            // The block starts as "stale", so a failed look-up must empty it, and a successful one
            // must replace it completely.
            ByteBlock out(std::string_view("stale"));
            const bool found = AppInstance::ReadResourceBytes(c.id, Text(c.type), out);
            EXPECT_EQ(found, c.file != nullptr);
            if (c.file) {
                EXPECT_EQ(std::string(out.View()), ReadWholeFile(root + c.file));
            } else {
                EXPECT_TRUE(out.IsEmpty());
            }
        }
    }
}

TEST(ResourcesTest, RegisteredBytesAreFoundByNumber) {
    ByteBlock out;
    EXPECT_FALSE(AppInstance::ReadResourceBytes(987654, u"RCDATA", out));
    // The bytes "<svg/>" are 6 long; unregistering afterwards keeps the number free for any later
    // test.
    AppInstance::RegisterResource(987654, ByteBlock(std::string_view("<svg/>")));
    EXPECT_TRUE(AppInstance::ReadResourceBytes(987654, u"RCDATA", out));
    EXPECT_EQ(out.Size(), 6);
    AppInstance::UnregisterResource(987654);
}

}  // namespace
