// The icon cache: records per key, the file between processes, and damaged files.
#include "platform/os/DpiScale.h"
#include "controls/IconCache.h"
#include "platform/os/Folders.h"
#include "platform/ui/AppInstance.h"
#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a 4 x 4 SVG with one rectangle filled in the given colour, so each colour gives different
// bytes and so a different BlockHash.
ByteBlock Svg(const char* colour) {
    return ByteBlock(std::string("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'>"
                                 "<rect width='4' height='4' fill='") +
                     colour + "'/></svg>");
}

// Writes v as four bytes, least significant first: 0x01020304 becomes 04 03 02 01. Negative values
// pass through uint32_t, so -5 becomes FB FF FF FF, which lets the damaged-file cases forge
// negative lengths.
std::string Le32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    return s;
}
// Reverses Le32 for the four bytes at `at`; the caller must make sure that at + 4 is no more than
// s.size().
int32_t Le32At(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
}
// Builds the 16 bytes that follow a record's length: source hash, width, height and format, in the
// order Records reads them back.
std::string Key(const ByteBlock& svg, int w, int h, int format) {
    return Le32(BlockHash(svg)) + Le32(w) + Le32(h) + Le32(format);
}
// A record is a 4-byte image length, then the 16-byte key, then the image, so it takes 20 +
// image.size() bytes.
std::string Record(const std::string& key, const std::string& image) {
    return Le32(static_cast<int32_t>(image.size())) + key + image;
}

struct Rec {
    int32_t hash, width, height, format, length;
};
// The whole records of a cache file.
std::vector<Rec> Records(const std::string& file) {
    std::vector<Rec> out;
    size_t pos = 0;
    // The walk needs a whole 20-byte header; a shorter tail ends it without being read.
    while (pos + 20 <= file.size()) {
        Rec r{Le32At(file, pos + 4), Le32At(file, pos + 8), Le32At(file, pos + 12), Le32At(file, pos + 16),
              Le32At(file, pos)};
        // Stops at a negative length or at an image that would run past the end. A record that
        // claims 1000 bytes with only 9 left ends the walk, so nothing after it is counted, even
        // bytes that would form a good record.
        if (r.length < 0 || pos + 20 + static_cast<size_t>(r.length) > file.size()) break;
        out.push_back(r);
        pos += 20 + static_cast<size_t>(r.length);
    }
    return out;
}

struct IconCacheFixture : ::testing::Test {
    TempDir dir;
    std::string file;

    // Points the settings folder at the temporary directory, so the cache file is dir/cenwu.svgs,
    // and fixes the DPI at 1 so that requested sizes are stored unscaled.
    void SetUp() override {
        OverrideSettingsFolder(Text::FromUtf8(dir.Path()));
        file = dir.File("cenwu.svgs");
        SetDpiScale(1.0);
        ResetControlDpiFactor();
        NewProcess();
    }
    void TearDown() override {
        OverrideSettingsFolder(Text());
        SetDpiScale(1.0);
        ResetControlDpiFactor();
        ResetIconCacheForTests();
    }
    // Drops the in-memory cache, so the next Get has to load the file as a fresh process would.
    void NewProcess() { ResetIconCacheForTests(); }
    // Rendered images since the last call.
    int Renders() {
        // The static counter is shared by every fixture and test, so each test calls Renders()
        // once first to throw away counts left from earlier tests.
        static int seen = 0;
        int now = IconCacheRenderCount();
        int n = now - seen;
        seen = now;
        return n;
    }
    ByteBlock Get(const ByteBlock& svg, int w, int h, int format = IconFormatPng, bool noScaling = false) {
        // GetCachedIconImage takes the source block by non-const reference and can fill it (see
        // AnEmptySourceTakesTheResource), so a copy keeps the caller's block untouched.
        ByteBlock copy = svg;
        return GetCachedIconImage(0, copy, w, h, format, noScaling, 0);
    }
};

TEST_F(IconCacheFixture, FirstRunWritesOneRecordPerKeyAndTheNextRunRendersNothing) {
    Renders();
    ByteBlock red = Svg("#ff0000"), blue = Svg("#0000ff");
    ByteBlock a = Get(red, 16, 16);
    Get(blue, 16, 16);
    EXPECT_EQ(Get(red, 16, 16), a);
    // Two renders, one for red and one for blue; the second red request is answered from memory.
    EXPECT_EQ(Renders(), 2);
    EXPECT_EQ(AppInstance::PictureFromBytes(a).GetSize().Width, 16);
    SaveIconCacheIfChanged();
    std::string written = ReadWholeFile(file);
    std::vector<Rec> recs = Records(written);
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].hash, BlockHash(red));
    EXPECT_EQ(recs[0].width, 16);
    // The format is stored as passed, and 0 is the IconFormatPng default used by Get.
    EXPECT_EQ(recs[0].format, 0);
    EXPECT_EQ(recs[1].hash, BlockHash(blue));

    NewProcess();
    EXPECT_EQ(Get(red, 16, 16), a);
    Get(blue, 16, 16);
    // Both images come from the file loaded by the new process.
    EXPECT_EQ(Renders(), 0);
    // Nothing changed, so nothing is written: a marker put in the file stays.
    ASSERT_TRUE(WriteWholeFile(file, "marker"));
    SaveIconCacheIfChanged();
    EXPECT_EQ(ReadWholeFile(file), "marker");
}

TEST_F(IconCacheFixture, KeyCases) {
    ByteBlock green = Svg("#00ff00");
    ByteBlock broken(std::string_view("<svg this is not"));
    struct Step {
        const char* what;
        ByteBlock svg;
        int w, h, format;
        bool noScaling;
        double dpi;
        int renders;        // images rendered by this step
        int width;          // size of the image returned (0: empty)
        const char* magic;  // its first two bytes
    } steps[] = {
        {"png", green, 16, 16, 0, false, 1.0, 1, 16, "\x89P"},
        {"bmp: a record of its own", green, 16, 16, 1, false, 1.0, 1, 16, "BM"},
        {"png again", green, 16, 16, 0, false, 1.0, 0, 16, "\x89P"},
        {"dpi 1.5 stores 24 x 24", green, 16, 16, 0, false, 1.5, 1, 24, "\x89P"},
        {"dpi 1.5 without scaling", green, 16, 16, 0, true, 1.5, 0, 16, "\x89P"},
        {"unreadable svg", broken, 16, 16, 0, false, 1.0, 1, 0, ""},
        {"unreadable svg again", broken, 16, 16, 0, false, 1.0, 0, 0, ""},
    };
    // Discards counts from earlier tests so that each step's expected renders holds.
    Renders();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The scale is reset at every step, and ResetControlDpiFactor makes it take effect. At 1.5
        // a 16 x 16 request is stored as 24 x 24, while the noScaling request at 1.5 finds the 16
        // x 16 PNG from the first step, so it renders nothing.
        SetDpiScale(s.dpi);
        ResetControlDpiFactor();
        ByteBlock image = Get(s.svg, s.w, s.h, s.format, s.noScaling);
        EXPECT_EQ(Renders(), s.renders);
        EXPECT_EQ(AppInstance::PictureFromBytes(image).GetSize().Width, s.width);
        // An empty image yields an empty prefix, which matches the empty magic of the
        // unreadable-SVG steps.
        EXPECT_EQ(image.View().substr(0, 2), std::string_view(s.magic));
    }
    SaveIconCacheIfChanged();
    std::vector<Rec> recs = Records(ReadWholeFile(file));
    // Four records: PNG 16, BMP 16, PNG 24, and the unreadable SVG stored with a zero-length
    // image, which is why the second try at it renders nothing.
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[1].format, 1);
    EXPECT_EQ(recs[2].width, 24);
    EXPECT_EQ(recs[2].height, 24);
    EXPECT_EQ(recs[3].length, 0);
}

TEST_F(IconCacheFixture, AnEmptySourceTakesTheResource) {
    ByteBlock svg = Svg("#102030");
    AppInstance::RegisterResource(9500, svg);
    ByteBlock caller;
    // With an empty source block, id 9500 supplies the SVG, and the resource bytes are copied into
    // the caller's block.
    ByteBlock image = GetCachedIconImage(9500, caller, 8, 8, IconFormatPng, false, 0);
    EXPECT_EQ(caller, svg);
    Renders();
    // The key comes from the SVG bytes and the size, not from the id, so passing the bytes
    // directly finds the same record.
    EXPECT_EQ(Get(svg, 8, 8), image);  // same key as the bytes given directly
    EXPECT_EQ(Renders(), 0);
    EXPECT_EQ(RenderIconById(9500, 8, 8), image);
    // Unregistered so that later tests do not see id 9500.
    AppInstance::UnregisterResource(9500);
}

// Damaged or misleading files: the walk over the records finds only whole
// records, never reads past the end, and the file stops growing.
TEST_F(IconCacheFixture, DamagedFiles) {
    ByteBlock svg = Svg("#ff00ff");
    // The key of the 4 x 4 PNG that each case asks for.
    std::string key = Key(svg, 4, 4, 0);
    std::string other = Key(Svg("#000000"), 1, 1, 0);
    // The first case hides the key inside another record's image, where only a record walk avoids
    // it. The second starts with the key and no length, so the hash is read as a length. The third
    // and fourth follow a good record with a 1000-byte claim or a length of -5. The fifth puts a
    // 1000-byte claim in front, so the walk stops before the good record.
    struct Case {
        const char* what;
        std::string file;
        bool hit;  // the stored image "img" is the answer
    } cases[] = {
        {"the key inside another record's image", Record(other, "xx" + Le32(3) + key + "yy"), false},
        {"a false match at the start", key + "tail", false},
        {"a truncated last record", Record(key, "img") + Le32(1000) + key.substr(0, 9), true},
        {"a negative length", Record(key, "img") + Le32(-5) + key, true},
        {"a record that hides behind a damaged one", Le32(1000) + Record(key, "img"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteWholeFile(file, c.file));
        // A fresh process has to read this case's file rather than the previous case's memory.
        NewProcess();
        Renders();
        ByteBlock image = Get(svg, 4, 4);
        // On a hit the stored bytes "img" come back as they are, with no render; on a miss a real
        // 4 x 4 image is rendered.
        EXPECT_EQ(Renders(), c.hit ? 0 : 1);
        if (c.hit) EXPECT_EQ(image.View(), "img");
        else EXPECT_EQ(AppInstance::PictureFromBytes(image).GetSize().Width, 4);
        // Writes the file again, which drops the damaged parts and adds the rendered record on a
        // miss.
        SaveIconCacheIfChanged();
        std::string saved = ReadWholeFile(file);
        // The next process finds it without rendering, and the file stays as it is.
        NewProcess();
        EXPECT_EQ(Get(svg, 4, 4), image);
        EXPECT_EQ(Renders(), 0);
        SaveIconCacheIfChanged();
        // The second process changed nothing, so the file is not written again.
        EXPECT_EQ(ReadWholeFile(file), saved);
        size_t whole = 0;
        // The lengths of the records found add up to the file size, so the saved file holds whole
        // records and no damaged tail.
        for (const Rec& r : Records(saved)) whole += 20 + static_cast<size_t>(r.length);
        EXPECT_EQ(whole, saved.size());
    }
}

}  // namespace
