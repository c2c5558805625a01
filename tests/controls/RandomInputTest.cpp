// Seeded random inputs for the readers of outside bytes and typed text: BMP
// files, the icon cache file, combo list texts and colour texts. Each run is
// small and repeatable; the sanitizer build turns a stray read into a failure.
#include "controls/CFBitMap.h"
#include "controls/CenWuXiangMu.h"
#include "controls/CenWuYanSeXuanZeChuangKouLei.h"
#include "controls/CenWuZuGeKuang1.h"
#include "controls/ColourConversions.h"
#include "controls/ComboListText.h"
#include "controls/IconCache.h"
#include "foundation/text/TextFunctions.h"
#include "platform/os/DpiScale.h"
#include "platform/os/Folders.h"
#include "platform/ui/InputState.h"
#include "platform/ui/WinForm.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>

namespace {

using Random = std::mt19937;

// Takes random() modulo n; n must be positive.
int Pick(Random& random, int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }

// A text of up to maxLength pieces drawn from pieces.
Text RandomText(Random& random, const std::vector<const char16_t*>& pieces, int maxLength) {
    Text t;
    // Draws between 0 and maxLength pieces, both ends included.
    for (int n = Pick(random, maxLength + 1); n > 0; --n) t += pieces[static_cast<size_t>(Pick(random, static_cast<int>(pieces.size())))];
    return t;
}

// Writes the low `width` bytes of v, least significant first; the caller must keep at + width
// inside the block.
void PutLe(ByteBlock& b, int at, uint32_t v, int width) {
    for (int i = 0; i < width; ++i) b.Data()[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A 24-bit BMP file of width x height.
ByteBlock Bmp(int width, int height, int bits = 24) {
    // Rows are padded to a multiple of 4 bytes: a width of 3 at 24 bits gives (72 + 31) / 32 x 4 =
    // 12 bytes.
    const int stride = (bits * width + 31) / 32 * 4;
    ByteBlock b;
    b.Resize(54 + stride * height);
    // 0x80 everywhere gives the pixels a value that is not zero.
    std::fill(b.Data(), b.Data() + b.Size(), 0x80);
    b.Data()[0] = 'B';
    b.Data()[1] = 'M';
    // The 14-byte file header and 40-byte info header: file size at 2, pixel offset 54 at 10,
    // header size 40 at 14, then width, height, one plane and the bit count. Compression, image
    // size and the rest at 30 to 53 are zero.
    PutLe(b, 2, static_cast<uint32_t>(b.Size()), 4);
    PutLe(b, 6, 0, 4);
    PutLe(b, 10, 54, 4);
    PutLe(b, 14, 40, 4);
    PutLe(b, 18, static_cast<uint32_t>(width), 4);
    PutLe(b, 22, static_cast<uint32_t>(height), 4);
    PutLe(b, 26, 1, 2);
    PutLe(b, 28, static_cast<uint32_t>(bits), 2);
    for (int at = 30; at < 54; at += 4) PutLe(b, at, 0, 4);
    return b;
}

// Edge values for forged fields: small numbers, byte and word limits, the sign boundary, all ones
// and large powers of two.
const uint32_t kFieldValues[] = {0, 1, 2, 3, 0x7F, 0xFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF,
                                 0xFFFFFFFE, 0x40000000, 0x20000000};

}  // namespace

TEST(RandomInput, BmpHeadersWithForgedFieldsLoadInsideTheirBytes) {
    Random random(1);
    for (int round = 0; round < 4000; ++round) {
        ByteBlock bmp = Bmp(1 + Pick(random, 5), 1 + Pick(random, 5), Pick(random, 2) ? 24 : 32);
        // Header fields get extreme values, other bytes random ones.
        for (int n = 1 + Pick(random, 3); n > 0; --n) {
            if (Pick(random, 2)) {
                // The file size, pixel offset, header size, width, height and image size fields.
                static const int kFields[] = {2, 10, 14, 18, 22, 34};
                PutLe(bmp, kFields[Pick(random, 6)], kFieldValues[Pick(random, std::size(kFieldValues))], 4);
            } else {
                bmp.Data()[Pick(random, bmp.Size())] = static_cast<uint8_t>(random());
            }
        }
        // One round in four cuts the file to any length, zero included.
        if (Pick(random, 4) == 0) bmp.Resize(Pick(random, bmp.Size() + 1));
        CFBitMap bitmap;
        // Only files that load have to round-trip; a refused file is a valid outcome.
        if (!bitmap.LoadFromBmpBytes(bmp)) continue;
        bitmap.AddBrightness(static_cast<int>(random()));
        ByteBlock saved;
        bitmap.SaveToMemory(saved);
        // A bitmap that loaded must save back to the same number of bytes it was read from.
        EXPECT_EQ(saved.Size(), bmp.Size());
    }
}

TEST(RandomInput, DamagedIconCacheFilesGiveImagesAndAMendedFile) {
    TempDir dir;
    OverrideSettingsFolder(Text::FromUtf8(dir.Path()));
    SetDpiScale(1.0);
    ResetControlDpiFactor();
    ByteBlock svg(std::string("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><rect width='4' height='4'/></svg>"));
    // A good file of two records to damage.
    ResetIconCacheForTests();
    // Two records of different sizes and formats give the damage more fields to hit.
    const ByteBlock first = GetCachedIconImage(0, svg, 8, 8, IconFormatPng, true, 0);
    GetCachedIconImage(0, svg, 6, 6, IconFormatBmp, true, 0);
    SaveIconCacheIfChanged();
    const std::string good = ReadWholeFile(dir.File("cenwu.svgs"));
    ASSERT_FALSE(good.empty());

    Random random(2);
    for (int round = 0; round < 300; ++round) {
        std::string file = good;
        for (int n = 1 + Pick(random, 4); n > 0; --n) {
            size_t at = static_cast<size_t>(Pick(random, static_cast<int>(file.size())));
            // Either writes an edge value over four bytes, which can land on a length or key
            // field, or changes a single byte.
            if (Pick(random, 2) && at + 4 <= file.size()) {
                uint32_t v = kFieldValues[Pick(random, std::size(kFieldValues))];
                for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(v >> (8 * i));
            } else {
                file[at] = static_cast<char>(random());
            }
        }
        // One round in three also cuts the file short.
        if (Pick(random, 3) == 0) file.resize(static_cast<size_t>(Pick(random, static_cast<int>(file.size()) + 1)));
        {
            // The inner scope closes the stream, so the bytes are on disk before the cache reads
            // them.
            std::ofstream out(dir.File("cenwu.svgs"), std::ios::binary | std::ios::trunc);
            out << file;
        }
        ResetIconCacheForTests();
        // Whatever the damage, the cache still hands out an image, rendering it when no whole
        // record matches.
        EXPECT_EQ(GetCachedIconImage(0, svg, 8, 8, IconFormatPng, true, 0).IsEmpty(), false);
        SaveIconCacheIfChanged();
        // What was written back is whole records only, and finds the image again.
        ResetIconCacheForTests();
        // The file written back has to be readable and still give the image.
        EXPECT_FALSE(GetCachedIconImage(0, svg, 8, 8, IconFormatPng, true, 0).IsEmpty());
    }
    EXPECT_FALSE(first.IsEmpty());
    OverrideSettingsFolder(Text());
    ResetIconCacheForTests();
}

TEST(RandomInput, ComboListTextsGiveItemsTheComboCanShow) {
    ScopedFakeShell shell;
    ScopedFakeInputState input;
    WinForm form;
    form.Move(0, 0, 300, 300);
    ASSERT_TRUE(form.CreateForm());
    CenWuZuGeKuang1 combo;
    ASSERT_TRUE(combo.CreateAt(&form, 10, 10, 200, 28));
    TestInput::ShowAndActivate(form);
    TestInput::ProcessEvents();

    // The pieces mix separator markup, CR LF and lone CR or LF, signed and overflowing numbers,
    // and stray braces.
    const std::vector<const char16_t*> pieces = {u"{参数分隔符}", u"{124}", u"|", u"||", u"\r\n", u"\r", u"\n",
                                                 u"-", u"1", u"99999999999", u"-2147483648", u"#", u"项",
                                                 u" ", u"{", u"}", u"0", u"2", u"-1"};
    Random random(3);
    for (int round = 0; round < 400; ++round) {
        const Text text = RandomText(random, pieces, 24);
        Text separator = u"|";
        ObjectArray items;
        ParseComboListText(text, separator, Pick(random, 2) == 0, items);
        // One item per CR LF line, less a leading separator line.
        const int lines = text.Split(u"\r\n").Count();
        EXPECT_EQ(items.Count(), std::max(lines, 1) - (text.StartsWith(u"{参数分隔符}") ? 1 : 0)) << text.ToUtf8();
        combo.SetListText(text);
        // Indexes -1 and ItemCount lie outside the list on purpose, so reads have to tolerate
        // them.
        for (int i = -1; i <= combo.ItemCount(); ++i) {
            combo.GetItemText(i);
            combo.GetItemData(i);
        }
        // Picks from -1 to ItemCount inclusive, so the selection can be out of range too.
        combo.SelectIndex(Pick(random, combo.ItemCount() + 2) - 1);
        combo.GetItemValue();
        combo.GetCurrentText();
        combo.RedrawFace();
        combo.ToggleDropDown();
        // Moves below the face, into the list that the drop-down just opened.
        combo.OnMouseMove(20, combo.FaceHeight + 10, 0);
        combo.OnSurfaceKeyDown(VK_DOWN, 0);
        combo.ToggleDropDown();
    }
}

TEST(RandomInput, ColourTextsFillEveryField) {
    ScopedFakeShell shell;
    ScopedFakeInputState input;
    CenWuYanSeXuanZeChuangKouLei picker;
    ASSERT_TRUE(picker.CreateForm(nullptr));
    const std::vector<const char16_t*> pieces = {u"#", u"0x", u"F", u"f", u"9", u"0", u"-", u"+", u" ", u",",
                                                 u"(", u")", u"RGB", u"99999999999999999999", u"g", u"é", u"\t"};
    EditControl* fields[] = {&picker.HexField, &picker.DecimalField, &picker.RField, &picker.GField,
                             &picker.BField, &picker.EField, &picker.SField, &picker.LField};
    LabelControl* labels[] = {&picker.RgbLabel, &picker.EslLabel, &picker.DecimalLabel, &picker.HexLabel};
    Random random(4);
    for (int round = 0; round < 400; ++round) {
        const Text text = RandomText(random, pieces, 12);
        const int32_t colour = HexTextToColour(text);
        // Whatever the text parses to, its low 24 bits must survive the trip to hex text and back.
        EXPECT_EQ(HexTextToColour(ColourToHexText(colour & 0xFFFFFF)), colour & 0xFFFFFF);
        LeadingInt32(text);
        fields[Pick(random, 8)]->SetText(text);
        // Paste reads its text from the fake shell's clipboard.
        shell->clipboard = text;
        picker.OnPaste(*labels[Pick(random, 4)]);
    }
}
