/*
 * Checks the program-wide constant texts by exact length and by selected content, that the mutable
 * shared globals start empty and can be written through their accessors, and that the code-page
 * and entity tables are already complete when another static initialiser reads them.
 */
#include "foundation/GlobalObjects.h"

#include <gtest/gtest.h>

TEST(GlobalObjects, ConstantTextsHaveTheirExactLengths) {
    // The name goes into each failure message, so a wrong length points straight at its constant.
    struct Case { const char* name; const Text& text; int length; } cases[] = {
        {"BlankTrimPattern", BlankTrimPattern(), 40},
        {"TagPattern", TagPattern(), 10},
        {"DefaultUserAgent", DefaultUserAgent(), 129},
        {"FirefoxUserAgent", FirefoxUserAgent(), 78},
        {"CodePageTable", CodePageTable(), 920},
        {"HtmlEntityTable", HtmlEntityTable(), 1605},
        {"SampleText", SampleText(), 4},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text.Length(), c.length) << c.name;
}

TEST(GlobalObjects, ConstantTextsHoldTheRightCharacters) {
    EXPECT_EQ(SampleText(), Text(u"\u5c91aA\u96fe"));
    // Backslash escapes are written as two characters; the blanks are U+3000 and U+0020.
    EXPECT_EQ(BlankTrimPattern(), Text(u"^[\u3000 \\t]*$[\\r\\n]*|^[ \u3000\\t]+|[ \u3000\\t]+$|\\r|\\n"));
    EXPECT_EQ(TagPattern().ToUtf8(), "<[\\s\\S]+?>");
    EXPECT_TRUE(DefaultUserAgent().EndsWith(u"Edg/106.0.1370.52"));

    const Text& pages = CodePageTable();
    EXPECT_TRUE(pages.StartsWith(u"\r\n708,ASMO-708,"));
    EXPECT_TRUE(pages.EndsWith(u"\r\n65001,utf-8,Unicode (UTF-8) \r\n"));
    EXPECT_GE(pages.Find(u"\r\n936,gbk,"), 0);
    EXPECT_GE(pages.Find(u"\r\n1252,iso-8859-1,"), 0);
    // Splitting on CRLF with these flags must give 31 pieces, which pins the number of code-page
    // entries between the leading and trailing CRLF.
    EXPECT_EQ(pages.Split(u"\r\n", false, true).Count(), 31);

    const Text& entities = HtmlEntityTable();
    // Unlike the code-page table, the entity table has no leading or trailing CRLF: a plain split
    // gives 101 lines, and the first and last are real entries checked by index.
    TextArray lines = entities.Split(u"\r\n");
    ASSERT_EQ(lines.Count(), 101);
    EXPECT_EQ(lines[0], Text(u"&quot; &#34;"));
    EXPECT_EQ(lines[100], Text(u"&rdquo; &#8221;"));
    // These entries are found anywhere in the table, which pins each name and numeric form exactly
    // as it is stored.
    EXPECT_GE(entities.Find(u"&nbsp; &#32;"), 0);
    EXPECT_GE(entities.Find(u"&circ; &#194;"), 0);
    EXPECT_GE(entities.Find(u"&ring; &#197;"), 0);
    EXPECT_GE(entities.Find(u"&ieth; &#240;"), 0);
}

TEST(GlobalObjects, MutableGlobalsStartEmptyAndAreShared) {
    EXPECT_TRUE(LastWebSocketUrl().IsEmpty());
    EXPECT_EQ(FontWidthCaches().Count(), 0);
    EXPECT_EQ(FontHeightCaches().Count(), 0);
    EXPECT_EQ(FontCacheIndex().Count(), 0);
    EXPECT_EQ(IconCacheBytes().Size(), 0);
    EXPECT_EQ(ColourGridImageCache().Count(), 0);
    // The accessor hands back a writable object, and the test clears it again so the shared global
    // is left empty as it was found.
    ProgramTitle() = u"t";
    EXPECT_EQ(ProgramTitle(), Text(u"t"));
    ProgramTitle().Clear();
    EXPECT_TRUE(HelpText().IsEmpty());
}

namespace {
// A look-up from another static initialiser already finds the full table.
const int codePageTableLengthAtStaticInit = CodePageTable().Length();
const int entityTableLengthAtStaticInit = HtmlEntityTable().Length();
}  // namespace

// These lengths were taken before main ran, so matching the run-time lengths shows the tables do
// not depend on the order in which files are initialised.
TEST(GlobalObjects, TablesAreFullDuringStaticInitialisation) {
    EXPECT_EQ(codePageTableLengthAtStaticInit, 920);
    EXPECT_EQ(entityTableLengthAtStaticInit, 1605);
}
