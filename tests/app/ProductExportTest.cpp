// The export of the product grid: templates, encodings, filters, per-keyword
// files, descriptions and images (from the loopback server), and the copy of
// the product addresses. CSV files are read back with a reader of the test's
// own.
#include "app/ProductColumns.h"
#include "app/ProductExport.h"

#include "grid/CenWuChaoLieKuang.h"
#include "platform/os/Digest.h"
#include "platform/os/WindowlessTimer.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeMessagePump.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/doubles/FakeTransferClock.h"
#include "tools/testserver/DeadHost.h"
#include "tools/testserver/FixtureMarketplace.h"
#include "tools/testserver/ImageHost.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

const char16_t* const kTitles[13] = {u"关键词", u"序号", u"价格", u"评价", u"好评率", u"商品标题", u"商品地址",
                                     u"商品图片", u"店铺名称", u"店铺地址", u"参数", u"SKU", u"详情内容"};

// RFC 4180, read independently of the writer: fields separated by ",",
// records by CR LF, a quoted field may hold commas, doubled quotes and line
// breaks. Returns false on a malformed file.
bool ReadCsv(const std::string& bytes, std::vector<std::vector<std::string>>& records) {
    records.clear();
    if (bytes.empty()) return true;
    std::vector<std::string> record;
    std::string field;
    size_t i = 0;
    while (true) {
        field.clear();
        if (i < bytes.size() && bytes[i] == '"') {
            ++i;
            while (true) {
                if (i >= bytes.size()) return false;
                if (bytes[i] == '"') {
                    if (i + 1 < bytes.size() && bytes[i + 1] == '"') { field += '"'; i += 2; continue; }
                    ++i;
                    break;
                }
                field += bytes[i++];
            }
        } else {
            while (i < bytes.size() && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '"') field += bytes[i++];
            if (i < bytes.size() && bytes[i] == '"') return false;
        }
        record.push_back(field);
        if (i >= bytes.size()) { records.push_back(record); return true; }
        if (bytes[i] == ',') { ++i; continue; }
        if (bytes.compare(i, 2, "\r\n") != 0) return false;
        i += 2;
        records.push_back(record);
        record.clear();
        if (i >= bytes.size()) return true;  // a trailing CR LF: tolerated by the reader, checked apart
    }
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Bytes(const Text& t) { return t.ToUtf8(); }

class ProductExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char16_t* title : kTitles) grid.AddColumn(title, 80, -1);
    }

    // A row: title, price, address, shop, keyword line index; the other cells
    // carry their column number.
    void AddRow(const Text& title, const Text& price, int64_t keyword = 0, const Text& shop = u"店A",
                const Text& image = Text(), const Text& detail = Text()) {
        TextArray cells;
        for (int c = 0; c < 13; ++c) cells.Add(u"c" + Text::FromInt(c));
        cells.Set(2, price);
        cells.Set(5, title);
        cells.Set(6, u"https://item.example/" + Text::FromInt(grid.RowCount() + 1) + u".html");
        cells.Set(7, image);
        cells.Set(8, shop);
        cells.Set(12, detail);
        grid.InsertRow(-1, Text(), -1, keyword, cells);
    }

    ExportResult Export(ExportOptions options) {
        ProductExport exporter(grid, keywordLines, std::move(options), [this](const Text& s) { statuses.push_back(s); },
                               cancelled);
        exporter.SetImageTimeoutMs(imageTimeoutMs);
        return exporter.Run();
    }

    ExportOptions Options(int32_t preset, const std::string& file, int32_t encoding = 1) {
        ExportOptions o;
        o.PresetIndex = preset;
        o.AllColumnsTemplate = u"\"#6\",\"#3\"";
        o.Encoding = ExportEncodingOfItem(encoding);
        o.Path = Text::FromUtf8(dir.File(file));
        return o;
    }

    std::vector<std::vector<std::string>> ReadBack(const std::string& file) {
        std::vector<std::vector<std::string>> records;
        const std::string bytes = ReadWholeFile(dir.File(file));
        EXPECT_TRUE(ReadCsv(bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? bytes.substr(3) : bytes, records)) << bytes;
        return records;
    }

    CenWuChaoLieKuang grid;
    TextArray keywordLines;
    TempDir dir;
    std::vector<Text> statuses;
    // The export's cancel check (none when empty) and its image time-out.
    std::function<bool()> cancelled;
    int32_t imageTimeoutMs = ProductExport::kImageTimeoutMs;
};

const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "jpeg body";

}  // namespace

TEST_F(ProductExportTest, BytesByFormatEncodingAndExtension) {
    AddRow(u"连衣裙\"夏\"", u"98.50");
    AddRow(u"T恤", u"15");
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        int32_t preset;
        int32_t encoding;
        const char* file;
        std::string expected;  // UTF-8; GBK cases are converted below
    } cases[] = {
        {"all columns, UTF-8 with BOM", 0, 0, "a.csv",
         bom + "\"商品标题\",\"价格\"\r\n\"连衣裙\"\"夏\"\"\",\"98.50\"\r\n\"T恤\",\"15\""},
        {"all columns to .txt still csv", 0, 1, "a.txt",
         "\"商品标题\",\"价格\"\r\n\"连衣裙\"\"夏\"\"\",\"98.50\"\r\n\"T恤\",\"15\""},
        {"all columns, ANSI", 0, 2, "g.csv",
         "\"商品标题\",\"价格\"\r\n\"连衣裙\"\"夏\"\"\",\"98.50\"\r\n\"T恤\",\"15\""},
        {"user template to .txt: no header, no doubling", 1, 1, "u.txt", "连衣裙\"夏\" = 98.50\r\nT恤 = 15"},
        {"user template to .csv: header and doubling", 1, 1, "u.csv",
         "商品标题 = 价格\r\n连衣裙\"\"夏\"\" = 98.50\r\nT恤 = 15"},
        {"user template, ANSI .txt", 1, 2, "u-gbk.txt", "连衣裙\"夏\" = 98.50\r\nT恤 = 15"},
        {"single column item", 7, 1, "s.txt", "连衣裙\"夏\"\r\nT恤"},
        {"restored -1 is item 0", -1, 1, "m.txt",
         "\"商品标题\",\"价格\"\r\n\"连衣裙\"\"夏\"\"\",\"98.50\"\r\n\"T恤\",\"15\""},
        {"no valid encoding: UTF-8 without BOM", 1, 9, "n.txt", "连衣裙\"夏\" = 98.50\r\nT恤 = 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExportOptions o = Options(c.preset, c.file, c.encoding);
        o.TemplateText = u"#6 = #3";
        const ExportResult r = Export(o);
        EXPECT_TRUE(r.Written);
        EXPECT_EQ(Bytes(r.Message), "已导出：" + dir.File(c.file));
        const std::string expected = c.encoding == 2 ? Utf8ToGbk(c.expected) : c.expected;
        EXPECT_EQ(ReadWholeFile(dir.File(c.file)), expected);
    }
    // The GBK bytes of a CJK title, spelled out.
    EXPECT_NE(ReadWholeFile(dir.File("g.csv")).find("\xC1\xAC\xD2\xC2\xC8\xB9"), std::string::npos);
}

TEST_F(ProductExportTest, LongColumnTitlesReachTheHeaderWhole) {
    // A running keyword column reads "关键词(32)": longer than a short text's
    // inline room, so its header text lives apart from the title object.
    ASSERT_TRUE(grid.SetSecondColumnTitle(u"序号(32个关键词正在采集中)"));
    AddRow(u"T恤", u"15");
    ExportOptions o = Options(1, "h.csv");
    o.TemplateText = u"#2|#6|#3";
    ASSERT_TRUE(Export(o).Written);
    EXPECT_EQ(ReadWholeFile(dir.File("h.csv")), "序号(32个关键词正在采集中)|商品标题|价格\r\nc1|T恤|15");
}

TEST_F(ProductExportTest, AZeroUnitInACellEndsNothing) {
    AddRow(Text(std::u16string(u"a\0b", 3)), u"1");
    AddRow(u"after", u"2");
    ExportOptions o = Options(1, "z.txt", 2);
    o.TemplateText = u"#6";
    Export(o);
    EXPECT_EQ(ReadWholeFile(dir.File("z.txt")), std::string("a\0b\r\nafter", 10));
}

// Cells and the template's text are written as one text: a surrogate pair
// split between a cell and the template joins again, in UTF-8 and in GBK
// (one "?"), a lone one is one replacement, and a long run of pairs crosses
// the writer's buffers whole.
TEST_F(ProductExportTest, CellsAndTemplateTextJoinAsOneText) {
    AddRow(u"a\xD83D", u"\xDE00" u"b");
    std::u16string pairs = u"x";
    for (int i = 0; i < 270001; ++i) pairs += u"\U0001F600";
    AddRow(Text(pairs), u"\xDC00");
    const Text whole = u"a\xD83D\xDE00|\xD800\xDE00" u"b|\xD83D\r\n" + Text(pairs) + u"\xDE00|\xD800\xDC00|\xD83D";
    struct Case {
        const char* file;
        int32_t encoding;
        std::string expected;
        std::string start;
    } cases[] = {
        {"j.txt", 1, whole.ToUtf8(), "a\xF0\x9F\x98\x80|\xF0\x90\x88\x80" "b|\xEF\xBF\xBD\r\nx\xF0"},
        {"j-gbk.txt", 2, "a?|?b|?\r\nx" + std::string(270001, '?') + "?|?|?", "a?|?b|?\r\nx??"},
    };
    for (const Case& c : cases) {
        ExportOptions o = Options(1, c.file, c.encoding);
        o.TemplateText = u"#6\xDE00|\xD800#3|\xD83D";
        ASSERT_TRUE(Export(o).Written);
        const std::string bytes = ReadWholeFile(dir.File(c.file));
        EXPECT_EQ(bytes.rfind(c.start, 0), 0u) << c.file << ": " << bytes.substr(0, 24);
        EXPECT_TRUE(bytes == c.expected) << c.file << ": " << bytes.size() << " bytes";
    }
}

TEST_F(ProductExportTest, TemplatesOfThePanel) {
    AddRow(u"标题", u"59");
    AddRow(u"标题2", u"61");
    ExportOptions o = Options(1, "t.txt");
    o.TemplateText = u"#3 - #7";
    Export(o);
    EXPECT_EQ(ReadWholeFile(dir.File("t.txt")),
              "59 - https://item.example/1.html\r\n61 - https://item.example/2.html");
    o.Path = Text::FromUtf8(dir.File("t.csv"));
    Export(o);
    EXPECT_EQ(ReadWholeFile(dir.File("t.csv")),
              "价格 - 商品地址\r\n59 - https://item.example/1.html\r\n61 - https://item.example/2.html");
    // "单列[7.商品地址]" is item 2 + 6.
    Export(Options(8, "addr.txt"));
    EXPECT_EQ(ReadWholeFile(dir.File("addr.txt")), "https://item.example/1.html\r\nhttps://item.example/2.html");
    // A number that names no column gives an empty cell.
    o.TemplateText = u"[#0|#14|#99999999999]";
    o.Path = Text::FromUtf8(dir.File("none.txt"));
    Export(o);
    EXPECT_EQ(ReadWholeFile(dir.File("none.txt")), "[||]\r\n[||]");
}

TEST_F(ProductExportTest, CsvCellsComeBackWholeThroughAnIndependentReader) {
    AddRow(u"a,b \"c\"\r\nline2", u"1");
    AddRow(u"plain", u"2,5");
    Text all;
    for (int c = 1; c <= 13; ++c) all += (c > 1 ? u",\"#" : u"\"#") + Text::FromInt(c) + u"\"";
    ExportOptions o = Options(0, "all.csv", 0);
    o.AllColumnsTemplate = all;
    Export(o);
    const auto records = ReadBack("all.csv");
    ASSERT_EQ(records.size(), 3u);
    for (int c = 0; c < 13; ++c) EXPECT_EQ(records[0][c], Text(kTitles[c]).ToUtf8());
    EXPECT_EQ(records[1][5], "a,b \"c\"\r\nline2");
    EXPECT_EQ(records[2][2], "2,5");
    EXPECT_EQ(records[2].size(), 13u);
    const std::string bytes = ReadWholeFile(dir.File("all.csv"));
    EXPECT_NE(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST_F(ProductExportTest, FormulaCellsGetAnApostropheInCsvOnly) {
    const char16_t* titles[] = {u"=HYPERLINK(\"http://x\",\"点\")", u"+1+1", u"-5", u"-2.5", u"@SUM(A1)", u"-", u"a=b"};
    for (const char16_t* t : titles) AddRow(t, u"1");
    ExportOptions o = Options(7, "f.csv");
    o.PresetIndex = 1;
    o.TemplateText = u"\"#6\"";
    Export(o);
    const auto records = ReadBack("f.csv");
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[1][0], "'=HYPERLINK(\"http://x\",\"点\")");
    EXPECT_EQ(records[2][0], "'+1+1");
    EXPECT_EQ(records[3][0], "-5");
    EXPECT_EQ(records[4][0], "-2.5");
    EXPECT_EQ(records[5][0], "'@SUM(A1)");
    EXPECT_EQ(records[6][0], "'-");
    EXPECT_EQ(records[7][0], "a=b");
    // A text file keeps the cells as they are.
    o.Path = Text::FromUtf8(dir.File("f.txt"));
    Export(o);
    EXPECT_EQ(ReadWholeFile(dir.File("f.txt")).rfind("\"=HYPERLINK(\"http://x\",\"点\")\"\r\n", 0), 0u);
}

TEST_F(ProductExportTest, PriceListAndShopFilter) {
    keywordLines.Add(u"连衣裙");
    keywordLines.Add(u"连衣裙,1343");
    keywordLines.Add(u"T恤");
    AddRow(u"a", u"98", 0);       // equal to its maximum: kept
    AddRow(u"b", u"98.01", 0);    // above 98: skipped
    AddRow(u"c", u"150", 1);      // the line with a category takes 200
    AddRow(u"d", u"201", 1);      // skipped
    AddRow(u"e", u"199", 2);
    AddRow(u"f", u"5", 2, u"黑店");
    AddRow(u"g", u"5", 2, u" 黑店");  // compared whole and exactly
    ExportOptions o = Options(1, "p.txt");
    o.TemplateText = u"#6";
    o.PriceFilter = true;
    o.PriceList = u"  连衣裙 , 98.5 \r\n\r\n,200\n连衣裙,abc\r\n连衣裙,98";
    o.ShopFilter = true;
    o.ShopList = u"\t黑店 \r\n\r\n";
    Export(o);
    EXPECT_EQ(ReadWholeFile(dir.File("p.txt")), "a\r\nc\r\ne\r\ng");

    const TextToIntMap prices = ProductExport::ParsePriceList(u"x,98.5\n,7\ny\nx,12,13");
    EXPECT_EQ(prices.Get(u"x"), 12);
    EXPECT_EQ(prices.Get(u""), 7);
    EXPECT_TRUE(prices.Contains(u"y"));
    EXPECT_EQ(prices.Get(u"y", -1), 0);
}

TEST_F(ProductExportTest, PerKeywordFilesGroupInterleavedRows) {
    keywordLines.Add(u"女装");
    keywordLines.Add(u"减肥");
    keywordLines.Add(u"a/b");
    AddRow(u"r1", u"1", 0);
    AddRow(u"r2", u"1", 1);
    AddRow(u"r3", u"1", 0);  // after a sort: 女装 again
    AddRow(u"r4", u"1", 2);
    ExportOptions o = Options(1, "结果.csv");
    o.TemplateText = u"#6";
    o.PerKeywordFile = true;
    const ExportResult r = Export(o);
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"a／b.csv", "减肥.csv", "女装.csv"}));
    EXPECT_EQ(ReadWholeFile(dir.File("女装.csv")), "商品标题\r\nr1\r\nr3");
    EXPECT_EQ(ReadWholeFile(dir.File("减肥.csv")), "商品标题\r\nr2");
    EXPECT_EQ(Bytes(r.Message), "已导出（不同关键词独立文件）：" + dir.File("a／b.csv"));

    // Lines that give one file name, and rows without a line (to the chosen file).
    keywordLines.Add(u"a／b");
    keywordLines.Add(u"结果");
    AddRow(u"r5", u"1", 3);
    AddRow(u"r6", u"1", 4);
    AddRow(u"r7", u"1", 99);
    TempDir second;
    o.Path = Text::FromUtf8(second.File("结果.csv"));
    Export(o);
    EXPECT_EQ(FilesIn(second.Path()), (std::vector<std::string>{"a／b (2).csv", "a／b.csv", "减肥.csv", "女装.csv",
                                                                "结果 (2).csv", "结果.csv"}));
    EXPECT_EQ(ReadWholeFile(second.File("a／b (2).csv")), "商品标题\r\nr5");
    EXPECT_EQ(ReadWholeFile(second.File("结果.csv")), "商品标题\r\nr7");
    EXPECT_EQ(ReadWholeFile(second.File("结果 (2).csv")), "商品标题\r\nr6");
    o.Path = Text::FromUtf8(dir.File("结果.csv"));

    // Nothing left after the filters: the chosen file is written, empty.
    grid.ClearRows();
    AddRow(u"dear", u"9", 0);
    o.PriceFilter = true;
    o.PriceList = u",1";
    const ExportResult none = Export(o);
    EXPECT_EQ(Bytes(none.Message), "已导出：" + dir.File("结果.csv"));
    EXPECT_EQ(ReadWholeFile(dir.File("结果.csv")), "");
}

TEST_F(ProductExportTest, KeywordLinesWithControlCharactersGetFilesOfTheirOwn) {
    keywordLines.Add(Text(std::u16string(u"a\0b", 3)));  // U+0000 once cut both names to "a"
    keywordLines.Add(Text(std::u16string(u"a\0c", 3)));
    keywordLines.Add(Text(std::u16string(u"\0", 1)));    // once named the folder itself
    keywordLines.Add(u"a\x1b" u"b");                    // "ab" once made safe, as the first
    keywordLines.Add(u"x\xD800");
    keywordLines.Add(u"x\xDC00");                       // both "x" U+FFFD on disk
    for (int i = 0; i < keywordLines.Count(); ++i) AddRow(u"r" + Text::FromInt(i), u"1", i);
    ExportOptions o = Options(1, "结果");  // no extension: nothing stands between a name and the folder
    o.TemplateText = u"#6";
    o.PerKeywordFile = true;
    const ExportResult r = Export(o);
    EXPECT_TRUE(r.Written);
    EXPECT_EQ(Bytes(r.Message).rfind("已导出（不同关键词独立文件）：", 0), 0u);
    const std::string fffd = "x\xEF\xBF\xBD";
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"_", "ab", "ab (2)", "ac", fffd, fffd + " (2)"}));
    EXPECT_EQ(ReadWholeFile(dir.File("ab")), "r0");
    EXPECT_EQ(ReadWholeFile(dir.File("ac")), "r1");
    EXPECT_EQ(ReadWholeFile(dir.File("_")), "r2");
    EXPECT_EQ(ReadWholeFile(dir.File("ab (2)")), "r3");
    EXPECT_EQ(ReadWholeFile(dir.File(fffd)), "r4");
    EXPECT_EQ(ReadWholeFile(dir.File(fffd + " (2)")), "r5");
}

TEST_F(ProductExportTest, EmptyGridWritesAnEmptyFile) {
    for (const char* file : {"e.csv", "e.txt"}) {
        const ExportResult r = Export(Options(0, file, 0));
        EXPECT_TRUE(r.Written);
        EXPECT_EQ(Bytes(r.Message), std::string("已导出：") + dir.File(file));
        EXPECT_EQ(ReadWholeFile(dir.File(file)), "\xEF\xBB\xBF");
    }
    EXPECT_EQ(RowAddresses(grid), Text());
}

TEST_F(ProductExportTest, SameTitlesAndLongTitlesGetTheirOwnDescriptionFiles) {
    Text longTitle;
    for (int i = 0; i < 120; ++i) longTitle += u"长";
    AddRow(u"同名", u"1", 0, u"s", Text(), u"<p>first</p>");
    AddRow(u"同名", u"1", 0, u"s", Text(), u"<p>second</p>");
    AddRow(u"同名 (2)", u"1", 0, u"s", Text(), u"<p>third</p>");
    AddRow(longTitle + u"甲", u"1", 0, u"s", Text(), u"<p>long1</p>");
    AddRow(longTitle + u"乙", u"1", 0, u"s", Text(), u"<p>long2</p>");
    AddRow(u"a:b", u"1", 0, u"s", Text(), Text());  // no description, no file
    ExportOptions o = Options(1, "d.txt");
    o.TemplateText = u"#6";
    o.SaveDetails = true;
    const ExportResult r = Export(o);
    EXPECT_EQ(r.DetailFailures, 0);
    EXPECT_EQ(Bytes(r.Message), "已导出：" + dir.File("d.txt"));
    const std::string folder = dir.File("详情内容");
    const std::vector<std::string> names = FilesIn(folder);
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(ReadWholeFile(folder + "/同名.html"), "<p>first</p>");
    EXPECT_EQ(ReadWholeFile(folder + "/同名 (2).html"), "<p>second</p>");
    EXPECT_EQ(ReadWholeFile(folder + "/同名 (2) (2).html"), "<p>third</p>");
    std::set<std::string> longOnes;
    for (const std::string& n : names) {
        EXPECT_LE(n.size(), 255u) << n;
        EXPECT_EQ(n.substr(n.size() - 5), ".html");
        EXPECT_EQ(Text::FromUtf8(n).ToUtf8(), n);  // cut at a character boundary
        if (n.rfind("长", 0) == 0) longOnes.insert(ReadWholeFile(folder + "/" + n));
    }
    EXPECT_EQ(longOnes, (std::set<std::string>{"<p>long1</p>", "<p>long2</p>"}));
    EXPECT_EQ(Bytes(statuses.front()).rfind("正在保存详情内容..(6/1)<p>first</p>", 0), 0u);
    EXPECT_EQ(statuses.back(), Text());
}

TEST_F(ProductExportTest, NamesAreCutToTheByteLimitAtCharacterBoundaries) {
    struct Case {
        Text name;
        int maxBytes;
        Text expected;
    } cases[] = {
        {u"abc", 3, u"abc"},
        {u"中文", 5, u"中"},
        {u"中文", 6, u"中文"},
        {u"a\U0001F600b", 4, u"a"},
        {u"a\U0001F600b", 5, u"a\U0001F600"},
        {u"x", 0, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(ProductExport::CutToUtf8Bytes(c.name, c.maxBytes), c.expected) << c.name.ToUtf8();
}

TEST_F(ProductExportTest, BigImageAddresses) {
    struct Case {
        const char16_t* in;
        bool big;
        const char16_t* out;
    } cases[] = {
        {u"https://img10.360buyimg.com/n7/jfs/t1/a.jpg", true, u"https://img10.360buyimg.com/n0/jfs/t1/a.jpg"},
        {u"https://img10.360buyimg.COM/N7/jfs/n7/a.jpg", true, u"https://img10.360buyimg.COM/N7/jfs/n0/a.jpg"},
        {u"https://img10.360buyimg.com/n7/jfs/t1/a.jpg", false, u"https://img10.360buyimg.com/n7/jfs/t1/a.jpg"},
        {u"https://img.example.org/n5/a.jpg", true, u"https://img.example.org/n5/a.jpg"},
        {u"https://x.com/n12/a/n12/b.jpg", true, u"https://x.com/n0/a/n0/b.jpg"},
        {u"", true, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(ToBigImageUrl(c.in, c.big), Text(c.out)) << Text(c.in).ToUtf8();
    EXPECT_EQ(ProductExport::ImageRequestUrl(u"https://x.com/n7/a.jpg.avif", true), Text(u"https://x.com/n0/a.jpg"));
    EXPECT_EQ(ProductExport::ImageRequestUrl(u"https://x.com/n7/a.JPG.avif?v=1", false),
              Text(u"https://x.com/n7/a.JPG?v=1"));
    EXPECT_EQ(ProductExport::ImageRequestUrl(u"https://x.com/n7/a.avif", false), Text(u"https://x.com/n7/a.avif"));
}

TEST_F(ProductExportTest, ImageFilesAreNamedByTheirSignature) {
    struct Case {
        std::string bytes;
        const char16_t* ext;
    } cases[] = {
        {std::string("\xFF\xD8\xFF\xE0", 4), u".jpg"},
        {std::string("\x89PNG\r\n\x1A\n", 8), u".png"},
        {"GIF89a", u".gif"},
        {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), u".webp"},
        {std::string("\0\0\0\x1C" "ftypavif", 12), u".avif"},
        {"BM" + std::string(20, '\0'), u".bmp"},
        {"<html>not found</html>", u""},
        {std::string("RIFF\x10\0\0\0WAVE", 12), u""},
        {"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProductExport::ImageExtensionOf(ByteBlock(c.bytes)), Text(c.ext)) << c.bytes;
}

TEST_F(ProductExportTest, ImagesFromTheLoopbackServer) {
    TestServer server;
    ASSERT_TRUE(server.Start());
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "jpeg body";
    const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "png body";
    server.On("/img.com/n0/jfs/a.jpg", TestReply::Page(jpeg, "image/jpeg"));
    server.On("/img.com/n0/jfs/b.jpg", TestReply::Page(jpeg, "image/jpeg"));
    server.On("/img.com/n0/jfs/c.jpg", TestReply::Page(png, "image/png"));
    server.On("/img.com/n0/jfs/e.jpg", TestReply::Page("", "image/jpeg"));
    const Text base = Text::FromUtf8(server.BaseUrl());
    keywordLines.Add(u"女装");
    AddRow(u"甲", u"1", 0, u"s", base + u"/img.com/n7/jfs/a.jpg");
    AddRow(u"甲", u"1", 0, u"s", base + u"/img.com/n7/jfs/b.jpg.avif");
    AddRow(u"丙", u"1", 0, u"s", base + u"/img.com/n7/jfs/c.jpg");
    AddRow(u"丁", u"1", 0, u"s", base + u"/img.com/n7/jfs/missing.jpg");  // 404 page
    AddRow(u"戊", u"1", 0, u"s", base + u"/img.com/n7/jfs/e.jpg");        // empty reply
    AddRow(u"己", u"1", 0, u"s", u"file:///etc/passwd");
    AddRow(u"庚", u"1", 0, u"s", Text());  // no image: nothing to fetch, no failure
    ExportOptions o = Options(1, "结果.csv");
    o.TemplateText = u"#6";
    o.DownloadImages = true;
    o.BigImage = true;
    o.PerKeywordFile = true;
    const ExportResult r = Export(o);
    EXPECT_EQ(r.ImageFailures, 3);
    EXPECT_EQ(Bytes(r.Message), "已导出（不同关键词独立文件）：" + dir.File("女装.csv") + "\r\n商品图片下载失败：3");
    const std::string folder = dir.File("商品图片_女装");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"丙.png", "甲 (2).jpg", "甲.jpg"}));
    EXPECT_EQ(ReadWholeFile(folder + "/甲.jpg"), jpeg);
    EXPECT_EQ(ReadWholeFile(folder + "/甲 (2).jpg"), jpeg);
    EXPECT_EQ(ReadWholeFile(folder + "/丙.png"), png);

    const std::vector<TestRequest> requests = server.Requests();
    std::vector<std::string> paths;
    for (const TestRequest& q : requests) {
        paths.push_back(q.Path);
        EXPECT_EQ(q.Method, "GET");
        EXPECT_FALSE(q.HasHeader("Referer")) << q.Path;
        EXPECT_FALSE(q.HasHeader("Cookie")) << q.Path;
    }
    // Requests are tried twice when they fail; every address is asked at least once.
    for (const char* p : {"/img.com/n0/jfs/a.jpg", "/img.com/n0/jfs/b.jpg", "/img.com/n0/jfs/c.jpg",
                          "/img.com/n0/jfs/missing.jpg", "/img.com/n0/jfs/e.jpg"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), p), paths.end()) << p;
    for (const std::string& p : paths) EXPECT_EQ(p.find("avif"), std::string::npos);
    EXPECT_EQ(Bytes(statuses[1]).rfind("正在下载商品图片..(7/2)" + server.BaseUrl() + "/img.com/n7/jfs/b.jpg.avif", 0),
              0u);
}

TEST_F(ProductExportTest, ImagesFetchedButNotSavedAreCountedApartFromFailedDownloads) {
    // Saving fails for root too: a file stands where the image folder would be
    // made, and a folder where the export file would be.
    TestServer server;
    ASSERT_TRUE(server.Start());
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "jpeg body";
    server.On("/img.com/n7/jfs/a.jpg", TestReply::Page(jpeg, "image/jpeg"));
    server.On("/img.com/n7/jfs/b.jpg", TestReply::Page(jpeg, "image/jpeg"));
    const Text base = Text::FromUtf8(server.BaseUrl());
    ASSERT_TRUE(WriteWholeFile(dir.File("商品图片"), "not a folder"));
    ASSERT_EQ(mkdir(dir.File("x.csv").c_str(), 0755), 0);
    struct Case { const char* file; bool withMissing; std::string message; } cases[] = {
        {"ok.csv", false, "已导出：" + dir.File("ok.csv") + "\r\n商品图片保存失败：2"},
        {"x.csv", true, "导出失败！" + dir.File("x.csv") + "\r\n商品图片下载失败：1\r\n商品图片保存失败：2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        grid.ClearRows();
        AddRow(u"甲", u"1", 0, u"s", base + u"/img.com/n7/jfs/a.jpg");
        AddRow(u"乙", u"1", 0, u"s", base + u"/img.com/n7/jfs/b.jpg");
        if (c.withMissing) AddRow(u"丙", u"1", 0, u"s", base + u"/img.com/n7/jfs/missing.jpg");  // 404 page
        ExportOptions o = Options(0, c.file);
        o.DownloadImages = true;
        const ExportResult r = Export(o);
        EXPECT_EQ(r.ImageFailures, c.withMissing ? 1 : 0);
        EXPECT_EQ(r.ImageSaveFailures, 2);
        EXPECT_EQ(Bytes(r.Message), c.message);
        EXPECT_EQ(ReadWholeFile(dir.File("商品图片")), "not a folder");
    }
}

// An image origin is given up for the rest of the export only when it gave a
// read no reply at all (after its first image), or when two of its images in
// a row answered and then ran out of time; one slow image costs that image
// alone, and an image in between that came ends the row. Each case is one
// origin that fails its "slow" images some way, beside a good origin; both
// serve their other images at once.
namespace {

struct ImageOriginCase {
    const char* name;
    std::vector<ImageHost::Way> ways;     // the ways of the slow images' tries, in turn
    std::optional<DeadHost::Kind> dead;   // else a host that fails every read this way
    std::vector<std::string> asked;       // the paths the failing origin was asked for
    std::vector<std::string> files;       // the image files written
};

using Way = ImageHost::Way;
// The slow images and the good ones of the failing origin, in export order
// with the good origin's (乙, 丁) between them.
const std::vector<std::string> kSlowOriginAsked = {"/slow1.jpg", "/slow1.jpg", "/a.jpg",    "/slow2.jpg",
                                                   "/slow2.jpg", "/slow3.jpg", "/slow3.jpg"};
const std::vector<std::string> kDeadOriginAsked = {"/slow1.jpg", "/slow1.jpg"};

const ImageOriginCase kImageOriginCases[] = {
    {"trickles", {Way::Trickles}, std::nullopt, kSlowOriginAsked, {"乙.jpg", "丁.jpg", "甲.jpg"}},
    {"stalls after its headers", {Way::StallsAfterHeaders}, std::nullopt, kSlowOriginAsked,
     {"乙.jpg", "丁.jpg", "甲.jpg"}},
    {"a slow body", {Way::SlowBody}, std::nullopt, kSlowOriginAsked, {"乙.jpg", "丁.jpg", "甲.jpg"}},
    {"stalls after its headers then silent", {Way::StallsAfterHeaders, Way::Hangs}, std::nullopt, kSlowOriginAsked,
     {"乙.jpg", "丁.jpg", "甲.jpg"}},
    {"silent then stalls after its headers", {Way::Hangs, Way::StallsAfterHeaders}, std::nullopt, kSlowOriginAsked,
     {"乙.jpg", "丁.jpg", "甲.jpg"}},
    {"never answers", {Way::Hangs}, std::nullopt, kDeadOriginAsked, {"乙.jpg", "丁.jpg"}},
    {"resets", {Way::Resets}, std::nullopt, kDeadOriginAsked, {"乙.jpg", "丁.jpg"}},
    {"closes without a byte", {Way::ClosesSilently}, std::nullopt, kDeadOriginAsked, {"乙.jpg", "丁.jpg"}},
    {"refuses", {}, DeadHost::Kind::Refuses, {}, {"乙.jpg", "丁.jpg"}},
    {"does not resolve", {}, DeadHost::Kind::Unresolvable, {}, {"乙.jpg", "丁.jpg"}},
    {"answers with an error page", {Way::ErrorPage}, std::nullopt,
     {"/slow1.jpg", "/a.jpg", "/slow2.jpg", "/slow3.jpg", "/c.jpg"}, {"乙.jpg", "丁.jpg", "甲.jpg", "丙.jpg"}},
};

void PrintTo(const ImageOriginCase& c, std::ostream* out) { *out << c.name; }

class ImageOriginTest : public ProductExportTest, public ::testing::WithParamInterface<ImageOriginCase> {};

std::string CaseName(const ::testing::TestParamInfo<ImageOriginCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

}  // namespace

TEST_P(ImageOriginTest, OnlyADeadOrKeptSlowOriginIsGivenUp) {
    const ImageOriginCase& c = GetParam();
    // A slow image runs out of time when its host has sent all it sends, and
    // an image that comes never does, however busy the machine.
    ScopedFakeTransferClock transferClock;
    constexpr int32_t kTimeoutMs = 1000;
    ImageHost failing(c.ways), good(std::vector<ImageHost::Way>{});
    failing.OnStall([time = transferClock.Shared()] { time->Advance(kTimeoutMs); });
    DeadHost dead(c.dead.value_or(DeadHost::Kind::Refuses));
    ASSERT_TRUE(c.dead ? dead.Start() : failing.Start());
    ASSERT_TRUE(good.Start());
    const auto failingUrl = [&](const std::string& path) {
        return Text::FromUtf8(c.dead ? dead.Url(path) : failing.Url(path));
    };
    const struct {
        const char16_t* title;
        Text url;
    } rows[] = {
        {u"慢1", failingUrl("/slow1.jpg")}, {u"甲", failingUrl("/a.jpg")},     {u"乙", Text::FromUtf8(good.Url("/a.jpg"))},
        {u"慢2", failingUrl("/slow2.jpg")}, {u"慢3", failingUrl("/slow3.jpg")}, {u"丙", failingUrl("/c.jpg")},
        {u"丁", Text::FromUtf8(good.Url("/b.jpg"))},
    };
    for (const auto& row : rows) AddRow(row.title, u"1", 0, u"s", row.url);
    imageTimeoutMs = kTimeoutMs;
    ExportOptions o = Options(0, "out.csv");
    o.DownloadImages = true;
    const ExportResult r = Export(o);
    const size_t failed = std::size(rows) - c.files.size();
    EXPECT_EQ(Bytes(r.Message), "已导出：" + dir.File("out.csv") + "\r\n商品图片下载失败：" + std::to_string(failed));
    EXPECT_EQ(ReadBack("out.csv").size(), std::size(rows) + 1);
    std::vector<std::string> files = c.files;
    std::sort(files.begin(), files.end());
    EXPECT_EQ(FilesIn(dir.File("商品图片")), files);
    // The export may have given up on a read before the host had read it.
    failing.WaitForRequests(c.asked.size(), kHangMs);
    EXPECT_EQ(failing.Paths(), c.asked);
    EXPECT_EQ(good.Paths(), (std::vector<std::string>{"/a.jpg", "/b.jpg"}));
}

INSTANTIATE_TEST_SUITE_P(Origins, ImageOriginTest, ::testing::ValuesIn(kImageOriginCases), CaseName);

// A cancel (a close of the window) during an image read that never answers
// ends the read at once; the images not yet fetched are counted as failed
// without a request, while every row reaches its file and every description
// is saved as before.
TEST_F(ProductExportTest, ACancelEndsTheImageReadsAndWritesEveryRow) {
    TestServer hanging, good;
    hanging.OnUnrouted([](const TestRequest&) { return TestReply::Page("", "image/jpeg").WithDelay(kHangMs); });
    good.OnUnrouted([](const TestRequest&) { return TestReply::Page(kJpeg, "image/jpeg"); });
    ASSERT_TRUE(hanging.Start());
    ASSERT_TRUE(good.Start());
    keywordLines.Add(u"女装");
    keywordLines.Add(u"男装");
    AddRow(u"甲", u"1", 0, u"s", Text::FromUtf8(good.Url("/n7/a.jpg")), u"<p>甲</p>");
    AddRow(u"乙", u"1", 0, u"s", Text::FromUtf8(hanging.Url("/n7/b.jpg")), u"<p>乙</p>");
    AddRow(u"丙", u"1", 1, u"s", Text::FromUtf8(good.Url("/n7/c.jpg")), u"<p>丙</p>");
    AddRow(u"丁", u"1", 1, u"s", Text(), u"<p>丁</p>");
    AddRow(u"戊", u"1", 1, u"s", Text::FromUtf8(hanging.Url("/n7/e.jpg")), u"<p>戊</p>");
    // Left alone, the read would hold the export this long twice.
    imageTimeoutMs = static_cast<int32_t>(kHangMs);
    bool cancel = false;
    auto cancelledAt = std::chrono::steady_clock::time_point::max();
    cancelled = [&cancel] { return cancel; };
    // The cancel comes as a message, as a close does.
    const uintptr_t timer = WindowlessTimer::Start(10, [&](uintptr_t id) {
        if (hanging.RequestCount() == 0) return;
        WindowlessTimer::Kill(id);
        cancel = true;
        cancelledAt = std::chrono::steady_clock::now();
    });
    ASSERT_NE(timer, 0u);
    ExportOptions o = Options(1, "结果.csv");
    o.TemplateText = u"#6";
    o.PerKeywordFile = true;
    o.SaveDetails = true;
    o.DownloadImages = true;
    const ExportResult r = Export(o);
    WindowlessTimer::Kill(timer);
    ASSERT_NE(cancelledAt, std::chrono::steady_clock::time_point::max());
    EXPECT_LT(std::chrono::steady_clock::now() - cancelledAt, std::chrono::milliseconds(kHangMs / 2));
    EXPECT_EQ(Bytes(r.Message), "已导出（不同关键词独立文件）：" + dir.File("男装.csv") + "\r\n商品图片下载失败：3");
    EXPECT_EQ(ReadWholeFile(dir.File("女装.csv")), "商品标题\r\n甲\r\n乙");
    EXPECT_EQ(ReadWholeFile(dir.File("男装.csv")), "商品标题\r\n丙\r\n丁\r\n戊");
    EXPECT_EQ(FilesIn(dir.File("详情内容_女装")), (std::vector<std::string>{"乙.html", "甲.html"}));
    EXPECT_EQ(FilesIn(dir.File("详情内容_男装")), (std::vector<std::string>{"丁.html", "丙.html", "戊.html"}));
    EXPECT_EQ(FilesIn(dir.File("商品图片_女装")), (std::vector<std::string>{"甲.jpg"}));
    EXPECT_EQ(FilesIn(dir.File("商品图片_男装")), (std::vector<std::string>{}));
    EXPECT_EQ(hanging.RequestCount(), 1);
    EXPECT_EQ(good.RequestCount(), 1);
}

TEST_F(ProductExportTest, FailedWriteKeepsTheOldFileAndSaysSo) {
    // A write that fails in the last buffer, and one that fails while later
    // rows are still encoded (full buffers are written in the background).
    struct Case { int rows; unsigned long long limitBytes; } cases[] = {{1, 4096}, {60, 1536 * 1024}};
    Text big;
    for (int i = 0; i < 20000; ++i) big += u"商";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        grid.ClearRows();
        const std::string old = "old export, whole";
        ASSERT_TRUE(WriteWholeFile(dir.File("x.csv"), old));
        for (int r = 0; r < c.rows; ++r) AddRow(big, u"1");
        {
            ScopedFileSizeLimit limit(c.limitBytes);
            ASSERT_TRUE(limit.Active());
            const ExportResult r = Export(Options(0, "x.csv"));
            EXPECT_FALSE(r.Written);
            EXPECT_EQ(Bytes(r.Message), "导出失败！" + dir.File("x.csv"));
        }
        EXPECT_EQ(ReadWholeFile(dir.File("x.csv")), old);
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"x.csv"});
    }
}

TEST_F(ProductExportTest, CopyJoinsTheAddressesOfEveryRow) {
    AddRow(u"a", u"1");
    AddRow(u"b", u"1");
    FakeShell shell;
    ShellServices::Install(&shell);
    SetClipboardText(RowAddresses(grid));
    ShellServices::Install(nullptr);
    EXPECT_EQ(shell.clipboard, Text(u"https://item.example/1.html\r\nhttps://item.example/2.html"));
}

TEST_F(ProductExportTest, MessagesArePumpedOnATimeSliceNotPerRow) {
    for (int i = 0; i < 5000; ++i) AddRow(u"商品" + Text::FromInt(i), u"9.90");
    ScopedFakeMessagePump pump;
    const ExportResult r = Export(Options(0, "many.csv"));
    ASSERT_TRUE(r.Written);
    EXPECT_EQ(ReadBack("many.csv").size(), 5001u);
    // The window stays live from the first row on, without a pump for every row.
    EXPECT_GE(pump->pumps, 1);
    EXPECT_LT(pump->pumps, 200);
}

// Handlers that run inside the export's message pumps (a sort, a new or
// deleted row, an edit, a clear, the panel and its grid closed) change
// nothing in its files: they hold the rows the grid had when it started.
TEST_F(ProductExportTest, ChangesInsideItsPumpsLeaveTheFilesAsTheGridWasAtTheStart) {
    keywordLines.Add(u"女装");
    keywordLines.Add(u"减肥");
    auto fill = [](CenWuChaoLieKuang& g) {
        for (const char16_t* title : kTitles) g.AddColumn(title, 80, -1);
        for (int r = 0; r < 8; ++r) {
            TextArray cells;
            for (int c = 0; c < 13; ++c) cells.Add(u"c" + Text::FromInt(c));
            cells.Set(5, u"t" + Text::FromInt(r));
            cells.Set(12, u"<p>" + Text::FromInt(r) + u"</p>");
            g.InsertRow(-1, Text(), -1, r % 2, cells);
        }
    };
    std::unique_ptr<CenWuChaoLieKuang> owned;
    struct Change {
        const char* name;
        std::function<void()> run;
    } changes[] = {
        {"sort", [&] { GridSortAscending = 0; owned->SortRows(0, 5); }},
        {"row on top", [&] { owned->InsertRow(0, u"new", -1, 1); }},
        {"row deleted", [&] { owned->DeleteRow(0); }},
        {"cell edited", [&] { owned->SetCellText(5, ProductColumn::Title, u"edited"); }},
        {"cleared", [&] { owned->ClearRows(); }},
        {"grid closed", [&] { owned.reset(); }},
    };
    struct Mode {
        const char* name;
        bool details;
        bool perKeyword;
        std::vector<std::pair<std::string, std::string>> files;
    } modes[] = {
        // The change runs at the first pump, before any row is written.
        {"rows only", false, false, {{"r.txt", "t0\r\nt1\r\nt2\r\nt3\r\nt4\r\nt5\r\nt6\r\nt7"}}},
        // Every description pumps: the change runs after the third, while
        // rows are gathered, and the files are written after it.
        {"descriptions", true, false, {{"r.txt", "t0\r\nt1\r\nt2\r\nt3\r\nt4\r\nt5\r\nt6\r\nt7"}}},
        {"per keyword", true, true, {{"女装.txt", "t0\r\nt2\r\nt4\r\nt6"}, {"减肥.txt", "t1\r\nt3\r\nt5\r\nt7"}}},
    };
    for (const Mode& mode : modes) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(mode.name) + ", " + change.name);
            owned = std::make_unique<CenWuChaoLieKuang>();
            fill(*owned);
            TempDir out;
            ScopedFakeMessagePump pump;
            int pumps = 0;
            std::function<void()> atPump = [&] {
                if (++pumps == (mode.details ? 3 : 1)) change.run();
                else pump->queued.push_back(atPump);
            };
            pump->queued.push_back(atPump);
            ExportOptions o;
            o.PresetIndex = 1;
            o.TemplateText = u"#6";
            o.Encoding = FileEncoding::Utf8;
            o.SaveDetails = mode.details;
            o.PerKeywordFile = mode.perKeyword;
            o.Path = Text::FromUtf8(out.File("r.txt"));
            ProductExport exporter(*owned, keywordLines, o);
            EXPECT_TRUE(exporter.Run().Written);
            EXPECT_TRUE(pump->queued.empty());
            for (const auto& [file, bytes] : mode.files) EXPECT_EQ(ReadWholeFile(out.File(file)), bytes) << file;
            if (!mode.details) continue;
            const std::string folder = out.File(mode.perKeyword ? "详情内容_女装" : "详情内容");
            EXPECT_EQ(ReadWholeFile(folder + "/t2.html"), "<p>2</p>");
            EXPECT_EQ(ReadWholeFile(out.File(mode.perKeyword ? "详情内容_减肥" : "详情内容") + "/t7.html"),
                      "<p>7</p>");
        }
    }
}

// 100,000 rows with every kind of cell the encoders treat apart: quotes,
// formulas, line breaks, CJK, pairs and lone surrogates, U+0000, characters
// GBK lacks, empty cells and long ones across the writer's buffers. The
// digests are of the files the export wrote when it still built each file
// whole, and (the templates' GBK and marked cases) when it still gathered
// rows as text before encoding them.
TEST_F(ProductExportTest, LargeExportKeepsEveryByte) {
    keywordLines.Add(u"连衣裙");
    keywordLines.Add(u"T恤");
    keywordLines.Add(u"短裤");
    uint32_t seed = 2024;
    auto next = [&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 16) & 0x7FFF; };
    const char16_t* const prices[] = {u"59.90", u"=1+2", u"-3", u"+7.5", u"@x", u"1.2万", u""};
    const char16_t* const odd[] = {u"say \"hi\"", u"a,b\r\nc", u"\U0001F600笑", u"€ÿ한국어", u"", u"\"\"", u"tab\tend"};
    TextArray cells;
    for (int c = 0; c < 13; ++c) cells.Add(Text());
    for (int r = 0; r < 100000; ++r) {
        const Text n = Text::FromInt(r + 1);
        cells.Set(0, u"连衣裙女夏季");
        cells.Set(1, n);
        cells.Set(2, prices[next() % 7]);
        cells.Set(3, odd[next() % 7]);
        Text title = u"【官方正品】夏季新款 \"法式\" 碎花连衣裙 " + n;
        if (r % 997 == 0) title += Text(1, char16_t(0xD800));
        if (r % 1999 == 0) title += Text(1, char16_t(0)) + u"后";
        cells.Set(5, title);
        cells.Set(6, u"https://item.jd.com/" + n + u".html");
        cells.Set(7, u"https://img10.360buyimg.com/n7/" + n + u".jpg.avif");
        cells.Set(8, u"某某旗舰店" + Text::FromInt(next() % 50));
        cells.Set(9, odd[next() % 7]);
        cells.Set(10, r % 1000 == 0 ? Text(5000 + r % 7, u'长') : Text(u"尺码：S,M,L"));
        cells.Set(11, r % 3 == 0 ? Text() : n);
        cells.Set(12, Text());
        grid.InsertRow(-1, Text(), -1, r % 4, cells);
    }
    Text allColumns;
    for (int c = 1; c <= 13; ++c) allColumns += (c > 1 ? u",\"#" : u"\"#") + Text::FromInt(c) + u"\"";
    struct Case {
        const char* name;
        int32_t preset;
        int32_t encoding;
        bool perKeyword;
        const char* file;
        std::vector<std::pair<std::string, std::string>> digests;  // file, SHA-1
    } cases[] = {
        {"csv, UTF-8 with mark", 0, 0, false, "all.csv", {{"all.csv", "07c0748010310523f529afb5625fcd4aa88cb7db"}}},
        {"csv, UTF-8", 0, 1, false, "all.csv", {{"all.csv", "d30b4db2ba3f58770a719853459cc4d6cc9db394"}}},
        {"csv, GBK", 0, 2, false, "all.csv", {{"all.csv", "b7cc80adf6c40354510704bcd685f95eff1b759f"}}},
        {"template text, UTF-8", 1, 1, false, "t.txt", {{"t.txt", "18f23d0f1482c0e38267f0cffbd6c79c8b18ff33"}}},
        {"template text, GBK", 1, 2, false, "t.txt", {{"t.txt", "cfe5d0a82ce95f54d132495ebb3defadc4fcefe9"}}},
        {"template to csv, UTF-8 with mark", 1, 0, false, "t.csv", {{"t.csv", "92cf0c4416288c4c5f7380c655d78848b8bd712d"}}},
        {"per keyword, GBK", 0, 2, true, "k.csv",
         {{"k.csv", "8520eb295f566b1597a876b9623ed1453ce1e037"},
          {"连衣裙.csv", "b72214aa26ca0cbfeaa11aeb7ed09a0f2292a14e"},
          {"T恤.csv", "be4cc8cc83c296f9934682fcdd43f1b9771e0114"},
          {"短裤.csv", "fb9f30c9bac4c801199f4c5d8d77b9f183187c21"}}},
    };
    for (const Case& c : cases) {
        ExportOptions o;
        o.PresetIndex = c.preset;
        o.AllColumnsTemplate = allColumns;
        o.TemplateText = u"#6 | #3 | \"#4\"\t#13 #99";
        o.Encoding = ExportEncodingOfItem(c.encoding);
        o.PerKeywordFile = c.perKeyword;
        o.Path = Text::FromUtf8(dir.File(c.file));
        ASSERT_TRUE(Export(o).Written) << c.name;
        for (const auto& [file, digest] : c.digests) {
            const std::string bytes = ReadWholeFile(dir.File(file));
            EXPECT_EQ(Sha1HexOf(bytes.data(), bytes.size()).ToUtf8(), digest) << c.name << ": " << file;
        }
    }
}
