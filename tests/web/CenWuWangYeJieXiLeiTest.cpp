#include "web/CenWuWangYeJieXiLei.h"

#include "foundation/containers/CenWuWeiZhiLei.h"
#include "platform/core/Boxed.h"
#include "platform/core/Streams.h"
#include "tests/support/common/StreamLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// One query for the Find table: the page, a selector, a match mode, which match to return and
// whether to return only the content. Index -1 asks for the match count as text, and an index past
// the last match or below -1 gives an empty result. With inner set, the text between the start tag
// and the close tag is returned instead of the whole element.
struct FindCase {
    const char* name;
    const char16_t* page;
    const char16_t* selector;
    int mode;
    int index;
    bool inner;
    const char16_t* expected;
};

// Converts to UTF-8 so that gtest failure messages print readable text, including the non-ASCII
// cases.
std::string Show(const Text& t) { return t.ToUtf8(); }

// Reads back every recorded match through GetFound in index order, so a test can compare the whole
// list at once.
std::vector<Text> AllFound(const CenWuWangYeJieXiLei& parser) {
    std::vector<Text> out;
    for (int i = 0; i < parser.MatchCount(); ++i) out.push_back(parser.GetFound(i));
    return out;
}

}  // namespace

// Runs the table-driven selector and edge cases; each row names the behaviour it pins down, and
// failures are tagged with that name.
TEST(PageParser, FindCases) {
    const FindCase cases[] = {
        // Conditions are alternatives: any one agreeing pair is enough.
        {"or: first condition", u"<div class=\"a b\" id=\"q\">A</div><div id=\"x\">B</div><div>C</div>",
         u"div,class=b,id=x", 0, 0, false, u"<div class=\"a b\" id=\"q\">A</div>"},
        {"or: second condition", u"<div class=\"a b\" id=\"q\">A</div><div id=\"x\">B</div><div>C</div>",
         u"div,class=b,id=x", 0, 1, false, u"<div id=\"x\">B</div>"},
        {"or: count", u"<div class=\"a b\" id=\"q\">A</div><div id=\"x\">B</div><div>C</div>", u"div,class=b,id=x", 0,
         -1, false, u"2"},
        {"class word among several", u"<ul><li class=\"gl-item hot\" data-sku=\"1\">x</li></ul>", u"li,class=gl-item", 0,
         0, true, u"x"},
        {"class word is not a part of a word", u"<li class=\"gl-items\">x</li>", u"li,class=gl-item", 0, -1, false,
         u"0"},
        {"mode 3 contains", u"<div class=\"p-name p-name-type-2\">N</div>", u"div,class=p-", 3, 0, true, u"N"},
        {"mode 0 needs the whole word", u"<div class=\"p-name\">N</div>", u"div,class=p-", 0, -1, false, u"0"},
        {"empty quoted value counts", u"<i data-price>1</i><i data-price=\"\">2</i>", u"i,data-price", 0, 0, true,
         u"2"},
        {"bare attribute does not", u"<i data-price>1</i><i data-price=\"\">2</i>", u"i,data-price", 0, -1, false,
         u"1"},
        {"capital tag and attribute names", u"<DIV ID=\"j_toppage\">P</DIV>", u"div,id=J_topPage", 0, 0, false,
         u"<DIV ID=\"j_toppage\">P</DIV>"},
        {"capital value", u"<div id=\"J_TOPPAGE\">P</div>", u"div,id=j_toppage", 0, 0, true, u"P"},
        {"only ASCII letters fold", u"<div class=\"\u00c4\">x</div>", u"div,class=\u00e4", 0, -1, false, u"0"},
        {"name then dash", u"<div-a>1</div-a>", u"div", 0, 0, false, u"<div-a>"},
        {"name then colon", u"<div:b>2</div:b>", u"div", 0, -1, false, u"1"},
        {"name then slash", u"<div/>", u"div", 0, 0, false, u"<div/>"},
        {"name then letter", u"<divx>3</divx><DIVY>", u"div", 0, -1, false, u"0"},
        {"name then digit", u"<div2>4</div2>", u"div", 0, -1, false, u"0"},
        {"name at the very end", u"x<div", u"div", 0, -1, false, u"0"},  // no ">" ends the scan
        {"literal start tag: either attribute", u"<a class=\"k\">1</a><a id=\"m\">2</a><a>3</a>",
         u"<A class=\"k\" id=\"m\"/>", 0, -1, false, u"2"},
        {"literal start tag: second match", u"<a class=\"k\">1</a><a id=\"m\">2</a><a>3</a>",
         u"<a class=\"k\" id=\"m\"/>", 0, 1, false, u"<a id=\"m\">2</a>"},
        {"literal close tag names the element", u"<p>1</p>", u"</p>", 0, 0, true, u"1"},
        {"nested: outer first", u"<div><div>x</div></div>", u"div", 0, 0, false, u"<div><div>x</div></div>"},
        {"nested: inner second", u"<div><div>x</div></div>", u"div", 0, 1, false, u"<div>x</div>"},
        {"nested: both collected", u"<div><div>x</div></div>", u"div", 0, -1, false, u"2"},
        {"unclosed: outer is the start tag", u"<p class=\"a\">text", u"p", 0, 0, false, u"<p class=\"a\">"},
        {"unclosed: inner is empty", u"<p>text", u"p", 0, 0, true, u""},
        {"self-closing", u"<img src=a.jpg/><b>x</b>", u"img", 0, 0, false, u"<img src=a.jpg/>"},
        {"self-closing inner", u"<img src=a.jpg/></img>", u"img", 0, 0, true, u""},
        {"quoted > ends the start tag", u"<a title=\"x>y\">z</a>", u"a", 0, 0, true, u"y\">z"},
        {"close tag inside the start tag: outer", u"<div</div>x", u"div", 0, 0, false, u"<div</div>"},
        {"close tag inside the start tag: inner is empty", u"<div</div>x", u"div", 0, 0, true, u""},
        {"close tag with a space is no close tag", u"<div>a</div ><div>b</div>", u"div", 0, 0, false, u"<div>"},
        {"index past the last", u"<b>1</b>", u"b", 0, 1, false, u""},
        {"no matches", u"<b>1</b>", u"i", 0, -1, false, u"0"},
        {"any element: comments and declarations", u"<!DOCTYPE html><!-- c --><p>x</p></b>", u"", 0, -1, false,
         u"3"},
        {"any element: comment ends at its first >", u"<!-- a > b --><p>x</p>", u"", 0, 0, false, u"<!-- a >"},
        {"any element: own name for the end", u"<p>x<p>y</p></p><b>z</b>", u"", 0, 0, false, u"<p>x<p>y</p></p>"},
        {"trailing comma adds no condition", u"<b id=\"1\">x</b>", u"b,", 0, 0, true, u"x"},
        {"empty condition name matches any name", u"<b title=\"k\">x</b><b>y</b>", u"b,=k", 0, -1, false, u"1"},
        {"below -1 finds nothing", u"<b>1</b>", u"b", 0, -5, false, u""},
    };
    // Each case uses a fresh parser, so no match list or kept text carries over from the row
    // before.
    for (const FindCase& c : cases) {
        CenWuWangYeJieXiLei parser;
        // The last argument is false, so any previous records are dropped before this query runs.
        Text result = parser.Find(c.page, c.selector, c.mode, c.index, c.inner, false);
        EXPECT_EQ(Show(result), Show(c.expected)) << c.name;
        // Whatever the query did with LoweredText, it must be empty again once Find returns.
        EXPECT_TRUE(parser.LoweredText.IsEmpty()) << c.name;
    }
}

// With index -1 the query returns the count and also keeps a record of each match, outer element
// before the nested one.
TEST(PageParser, CollectAllRecordsOuterFirst) {
    CenWuWangYeJieXiLei parser;
    const Text page = u"<div><div>x</div></div>";
    EXPECT_EQ(parser.Find(page, u"div", 0, -1, false, false), Text(u"2"));
    EXPECT_EQ(AllFound(parser), (std::vector<Text>{u"<div><div>x</div></div>", u"<div>x</div>"}));
    // Record 1 is the nested div. In "<div><div>x</div></div>" it starts at offset 5, and
    // "<div>x</div>" is 12 characters long, so it ends at 5 + 12 = 17.
    const auto* r = parser.Matches.GetAs<CenWuWeiZhiLei>(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Value4, 5);
    EXPECT_EQ(r->Value5, 17);
    EXPECT_EQ(r->Value1, 1);  // the other values keep their defaults
    // A collect-all query keeps the page it searched, which later GetFound calls cut from.
    EXPECT_EQ(parser.PageText, page);

    // Inner content that opens with another match: both are recorded.
    EXPECT_EQ(parser.Find(page, u"div", 0, -1, true, false), Text(u"2"));
    // With inner set, the outer record holds "<div>x</div>" and the nested one holds "x". Content
    // that starts with a match does not hide that match.
    EXPECT_EQ(AllFound(parser), (std::vector<Text>{u"<div>x</div>", u"x"}));
}

// The sixth argument of Find appends to the records instead of replacing them, and the returned
// count is the size of the whole list.
TEST(PageParser, AppendKeepsRecordsAndSingleQueriesKeepTheList) {
    CenWuWangYeJieXiLei parser;
    const Text page = u"<b>1</b><i>2</i><b>3</b>";
    // The two b elements are recorded; the i between them is not.
    EXPECT_EQ(parser.Find(page, u"b", 0, -1, false, false), Text(u"2"));
    // Appending a query with no matches leaves the count at 2.
    EXPECT_EQ(parser.Find(page, u"u", 0, -1, false, true), Text(u"2"));
    // The i element is added on top of the two b records, giving 3.
    EXPECT_EQ(parser.Find(page, u"i", 0, -1, false, true), Text(u"3"));
    // Without append the list is cleared first, so a query with no matches reports 0.
    EXPECT_EQ(parser.Find(page, u"u", 0, -1, false, false), Text(u"0"));

    // The selectors are separated by "|". Spaces around each one are ignored and the empty piece
    // after the last "|" adds nothing. The merged records come back sorted by start offset, not
    // grouped by selector.
    EXPECT_EQ(parser.FindAll(page, u" b | i |", false), 3);
    EXPECT_EQ(parser.GetFound(0), Text(u"<b>1</b>"));
    EXPECT_EQ(parser.GetFound(1), Text(u"<i>2</i>"));  // sorted by start
    EXPECT_EQ(parser.GetFound(2), Text(u"<b>3</b>"));
    // An index at or past the count gives an empty Text rather than failing.
    EXPECT_EQ(parser.GetFound(3), Text());
    // A negative index also gives an empty Text.
    EXPECT_EQ(parser.GetFound(-1), Text());

    // A single-element query on another text leaves the list and the kept text.
    EXPECT_EQ(parser.Find(u"<p><b>other</b></p>", u"b", 0, 0, true, false), Text(u"other"));
    EXPECT_EQ(parser.LastResult, Text(u"other"));
    EXPECT_EQ(parser.MatchCount(), 3);
    EXPECT_EQ(parser.GetFound(2), Text(u"<b>3</b>"));
    EXPECT_EQ(parser.PageText, page);

    // No selector at all: every element.
    EXPECT_EQ(parser.FindAll(u"<a>1</a><b>2</b>", u"|", false), 2);
}

// Once a query has finished, the low-level scan helpers return -1 when called directly with a
// start of -1 or from offset 0.
TEST(PageParser, SearchStepsOutsideAQueryFindNothing) {
    CenWuWangYeJieXiLei parser;
    parser.Find(u"<div><div>x</div></div>", u"div", 0, -1, false, false);
    // PageLength is the length of the page searched: 5 + 5 + 1 + 6 + 6 = 23.
    EXPECT_EQ(parser.PageLength, 23);
    EXPECT_EQ(parser.FindTagToken(u"<div", -1), -1);
    EXPECT_EQ(parser.MatchNestedTag(0), -1);
}

// GetFound clamps a record's end to the kept text but returns nothing when the start lies beyond
// it.
TEST(PageParser, GetFoundCutsAtTheKeptText) {
    CenWuWangYeJieXiLei parser;
    parser.Find(u"<b>12345</b>", u"b", 0, -1, false, false);
    auto* r = parser.Matches.GetAs<CenWuWeiZhiLei>(0);
    // An end past the 12-character page still yields the whole element, because the end is cut at
    // the page length.
    r->Value5 = 500;
    EXPECT_EQ(parser.GetFound(0), Text(u"<b>12345</b>"));
    // A start past the page length makes the record unusable, so GetFound returns an empty Text.
    r->Value4 = 500;
    EXPECT_EQ(parser.GetFound(0), Text());
}

// RemoveElements edits the page in place and deletes every element that a "|"-separated selector
// finds. An element whose start tag holds one of the "|"-separated keywords, in any letter case,
// is kept. Keywords found only in the content do not keep it.
TEST(PageParser, RemoveElementsLongestFirstKeepingKeywords) {
    struct Case {
        const char* name;
        const char16_t* page;
        const char16_t* selectors;
        const char16_t* keywords;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"nested removed with the outer", u"a<div class=\"ad\">1<div class=\"ad\">2</div></div>b", u"div,class=ad", u"",
         u"ab"},
        {"keyword in the start tag keeps it",
         u"<div class=\"ad\">x</div><p>k</p><div class=\"ad KEEP\">y</div>", u"div,class=ad", u"none|keep",
         u"<p>k</p><div class=\"ad KEEP\">y</div>"},
        {"keyword only in the content does not",
         u"<div class=\"ad\">keep</div>z", u"div,class=ad", u"keep", u"z"},
        {"several selectors", u"<noscript>n</noscript><script>s</script>t", u"noscript|script", u"", u"t"},
        {"nothing matches", u"<p>t</p>", u"div", u"", u"<p>t</p>"},
    };
    for (const Case& c : cases) {
        CenWuWangYeJieXiLei parser;
        Text page = c.page;
        // The page is passed by reference and comes back with the removals applied.
        parser.RemoveElements(page, c.selectors, c.keywords);
        EXPECT_EQ(Show(page), Show(c.expected)) << c.name;
    }
}

// Covers the common object support (Clone, Equals, Assign, Save/Load, Reset) on a parser that
// holds two records.
TEST(PageParser, ClassSupportAndStream) {
    CenWuWangYeJieXiLei a;
    a.Find(u"<b>1</b><b>2</b>", u"b", 0, -1, true, false);
    a.SetUserTag(4);
    // The parser is cloned into a generic object pointer that the test then owns.
    std::unique_ptr<ObjectBase> c(a.Clone());
    // KindCast gives back the parser type; a null result would mean the clone was some other kind.
    auto* copy = KindCast<CenWuWangYeJieXiLei>(c.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->MatchCount(), 2);
    // The clone holds its own record objects, not pointers shared with the source.
    EXPECT_NE(copy->Matches.Get(0), a.Matches.Get(0));
    EXPECT_EQ(copy->GetFound(1), Text(u"2"));
    EXPECT_EQ(copy->ClosePattern, Text(u"</b>"));
    EXPECT_FALSE(copy->Equals(a));  // a parser equals only itself
    EXPECT_TRUE(a.Equals(a));
    // Assigning from an unrelated boxed type is refused and returns false.
    EXPECT_FALSE(a.Assign(BoxedInt()));

    MemoryOutputStream out;
    a.Save(out);
    MemoryInputStream raw(out.Block());
    // The stream starts with the two nested counters and then the record count.
    EXPECT_EQ(raw.ReadInt32(), a.NestedOpenCount);
    EXPECT_EQ(raw.ReadInt32(), a.NestedCloseCount);
    EXPECT_EQ(raw.ReadInt32(), 2);  // records
    CenWuWangYeJieXiLei back;
    MemoryInputStream in(out.Block());
    back.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(back.MatchCount(), 2);
    EXPECT_EQ(back.GetFound(0), Text(u"1"));
    EXPECT_EQ(back.OpenPattern, Text(u"<b"));
    // Load restores the derived pattern state: "<b" has length 2 and "</b>" has length 4.
    EXPECT_EQ(back.OpenPatternLength, 2);
    EXPECT_EQ(back.ClosePatternLength, 4);
    EXPECT_EQ(back.TagEndPattern, Text(u">"));

    // Only 6 bytes are given, fewer than the first few int32 fields need, so Load must end with
    // the short-read status.
    MemoryInputStream shortIn(out.Block().Data(), 6);
    CenWuWangYeJieXiLei damaged;
    damaged.Load(shortIn);
    EXPECT_EQ(shortIn.Status(), StreamShortRead);

    // Reset drops the records, the kept page and the user tag.
    a.Reset();
    EXPECT_EQ(a.MatchCount(), 0);
    EXPECT_TRUE(a.PageText.IsEmpty());
    EXPECT_EQ(a.UserTag(), 0);
}

// The parser's stream layout written out field by field, in the order it has
// always had; a copy carries every streamed field.
TEST(PageParser, StreamLayoutAndCopyFieldByField) {
    // The fields are set to values that do not agree with each other, such as pattern lengths that
    // differ from the patterns. This shows that Save writes each field as it is rather than
    // deriving any of them.
    CenWuWangYeJieXiLei a;
    a.NestedOpenCount = 3;
    a.NestedCloseCount = 4;
    for (int32_t start : {5, 9}) {
        auto* record = new CenWuWeiZhiLei;
        record->Value4 = start;
        record->Value5 = start + 2;
        a.Matches.Add(record);
    }
    a.LoweredText = u"<b>ab</b>";
    a.PageText = u"<B>页</B>";
    a.LastResult = u"last";
    a.PageLength = 11;
    a.OpenPattern = u"<b";
    a.OpenPatternLength = 12;
    a.TagEndPattern = u"/>";
    a.ElementOpenPattern = u"<i";
    a.ElementOpenPatternLength = 13;
    a.ClosePattern = u"</i>";
    a.ClosePatternLength = 14;

    MemoryOutputStream expected;
    expected.WriteInt32(3);
    expected.WriteInt32(4);
    expected.WriteInt32(2);
    // Each record writes itself with its own Save, between the record count and the text fields.
    for (int i = 0; i < 2; ++i) a.Matches.Get(i)->Save(expected);
    expected.WriteText(u"<b>ab</b>");
    expected.WriteText(u"<B>页</B>");
    expected.WriteText(u"last");
    expected.WriteInt32(11);
    expected.WriteText(u"<b");
    expected.WriteInt32(12);
    expected.WriteText(u"/>");
    expected.WriteText(u"<i");
    expected.WriteInt32(13);
    expected.WriteText(u"</i>");
    expected.WriteInt32(14);
    // Saved serializes the parser, so the parser's own output must match the hand-built layout
    // byte for byte.
    EXPECT_EQ(Saved(a), expected.Block());
    ExpectRoundTrip<CenWuWangYeJieXiLei>(expected.Block());

    CenWuWangYeJieXiLei copy;
    // Assign copies every streamed field and makes new record objects, as the pointer check below
    // confirms.
    ASSERT_TRUE(copy.Assign(a));
    EXPECT_NE(copy.Matches.Get(0), a.Matches.Get(0));
    EXPECT_EQ(Saved(copy), expected.Block());
}

// Collect-all queries pair all same-name tags in one pass; single queries
// count from the element's start. Both must end every element alike.
TEST(PageParser, CollectAllAgreesWithSingleQueriesOnRandomMarkup) {
    // "<div" without its ">" puts a start tag inside another one. A single
    // query of inner content counts such a tag among the matches before the
    // wanted one, while a collect-all query goes on after the start tag; so
    // inner content is compared only on markup without it.
    const char16_t* pieces[] = {u"<div>", u"<div class=\"a\">", u"</div>", u"<div/>", u"x",  u"<divx>",
                                u"</div >", u"<p>", u"</p>", u"<DIV id=a>", u"</DIV>", u"<div"};
    // A fixed-seed linear congruential generator, so each run builds the same 400 pages.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        // Keeps bits 16 to 30, giving values from 0 to 32767.
        return (seed >> 16) & 0x7fff;
    };
    for (int round = 0; round < 400; ++round) {
        // Even rounds compare whole elements, odd rounds compare inner content.
        const bool inner = round % 2 == 1;
        // Inner rounds leave out the last piece, the bare "<div", which is why the header comment
        // says it is compared only on markup without it.
        const size_t kinds = inner ? std::size(pieces) - 1 : std::size(pieces);
        Text page;
        // Each page has between 1 and 40 pieces.
        const int n = 1 + static_cast<int>(next() % 40);
        for (int i = 0; i < n; ++i) page += pieces[next() % kinds];
        for (const char16_t* selector : {u"div", u"div,class=a", u"p"}) {
            CenWuWangYeJieXiLei all;
            // With index -1 the result is the count as decimal text, which is parsed back to an
            // int here.
            const int count = std::stoi(all.Find(page, selector, 0, -1, inner, false).ToUtf8());
            // The reported count must equal the number of records kept.
            ASSERT_EQ(count, all.MatchCount());
            CenWuWangYeJieXiLei one;
            // Each match k found by a single query must equal the k-th record of the collect-all
            // query.
            for (int k = 0; k < count; ++k)
                ASSERT_EQ(Show(one.Find(page, selector, 0, k, inner, false)), Show(all.GetFound(k)))
                    << Show(page) << " selector " << Show(selector) << " inner " << inner << " match " << k;
            // Asking for index count, one past the last match, must give an empty result.
            EXPECT_EQ(one.Find(page, selector, 0, count, inner, false), Text());
        }
    }
}

// An unclosed element per line must not make the scan go quadratic; the
// answer itself is the point here (each element ends after its start tag).
TEST(PageParser, ManyUnclosedElements) {
    // Builds 20000 "li" start tags with no close tags between them.
    Text page;
    for (int i = 0; i < 20000; ++i) page += u"<li class=\"gl-item\">x";
    // Only the last element gets a close tag.
    page += u"</li>";
    CenWuWangYeJieXiLei parser;
    EXPECT_EQ(parser.Find(page, u"li,class=gl-item", 0, -1, false, false), Text(u"20000"));
    // An unclosed element ends right after its start tag, so the first record is the start tag
    // alone.
    EXPECT_EQ(parser.GetFound(0), Text(u"<li class=\"gl-item\">"));
    // The last element reaches the single "</li>", so its record includes "x</li>".
    EXPECT_EQ(parser.GetFound(19999), Text(u"<li class=\"gl-item\">x</li>"));
}
