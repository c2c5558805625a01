/*
 * Tests CenWuZhengZeBiaoDaShiLei by compiling a pattern and then either rewriting a text with
 * Replace or filling a match list with Execute and reading it back by index through GetMatch and
 * GetSubMatch. The match list lives in each object and survives a later Compile. The compiled
 * engine is shared by copies made with Assign and dropped by Reset. Rejected or missing patterns
 * turn every result empty rather than failing. TagPattern, BlankTrimPattern and CommentRegex come
 * from the global objects header.
 */
#include "foundation/text/CenWuZhengZeBiaoDaShiLei.h"
#include "foundation/GlobalObjects.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string U8(const Text& t) { return t.ToUtf8(); }

// Builds a fresh object per call so no pattern or match list carries over between cases; a failed
// Compile is recorded by EXPECT_EQ but the Replace result is still returned.
Text ReplaceWith(const Text& pattern, const Text& text, const Text& replacement) {
    CenWuZhengZeBiaoDaShiLei re;
    EXPECT_EQ(re.Compile(pattern), 1);
    return re.Replace(text, replacement);
}

}  // namespace

// The replacement rules traced: with one group "$10" is group 1 then "0", while with ten groups it
// is group 10; unknown references such as $2, $0, $x and a trailing "$" stay literal. For "x*" on
// "axb": an empty match at 0 gives "-", then "a", then "x" is replaced, then an empty match before
// "b", then one at the end, giving "-a--b-".
TEST(Regex, ReplaceCases) {
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
        const char16_t* replacement;
        const char16_t* expected;
    } cases[] = {
        // case-insensitive and global
        {u"abc", u"ABC abc Abc", u"x", u"x x x"},
        // ^ and $ at every line, whatever the line break
        {u"^\\w+$", u"ab\r\ncd\r\nef", u"#", u"#\r\n#\r\n#"},
        {u"^\\w+$", u"ab\ncd\nef", u"#", u"#\n#\n#"},
        {u"^\\w+$", u"ab\rcd\ref", u"#", u"#\r#\r#"},
        {u"^ +| +$", u"  a  \r\n  b  ", u"", u"a\r\nb"},
        // lazy quantifiers and [\s\S]
        {u"<!--[\\s\\S]*?-->", u"a<!-- x\r\n -->b<!--y-->c", u"", u"abc"},
        {u"<[\\s\\S]+?>", u"<p class=\"x\">价格<br/>\n<i>9</i>", u"", u"价格\n9"},
        {u"a+?", u"aaa", u"-", u"---"},
        // alternation, \t \r \n, the ideographic space inside classes
        {u"[\u3000\\t]+|\\r|\\n", u"a\u3000\u3000b\tc\r\nd", u"", u"abcd"},
        // groups and the replacement syntax
        {u"#(\\d+)", u"a#12b#3", u"[$1]", u"a[12]b[3]"},
        {u"#(\\d+)", u"a#12b#3", u"<$&>", u"a<#12>b<#3>"},
        {u"#(\\d+)", u"a#12", u"$$1", u"a$1"},
        {u"#(\\d+)", u"a#12", u"$2$0$x$", u"a$2$0$x$"},
        {u"(a)(b)?", u"a", u"[$2]", u"[]"},
        {u"(a)", u"a", u"$10", u"a0"},  // no group 10: group 1 then "0"
        {u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", u"abcdefghij", u"$10-$1", u"j-a"},
        {u"b", u"abc", u"[$`|$']", u"a[a|c]c"},
        // an empty-matching pattern advances one code unit
        {u"x*", u"ab", u"-", u"-a-b-"},
        {u"x*", u"axb", u"-", u"-a--b-"},
        {u"", u"", u"-", u"-"},
        // no match leaves the text as it is
        {u"zzz", u"abc", u"-", u"abc"},
    };
    // Both sides go through UTF-8 so a failure prints readable text, followed by the pattern and
    // input.
    for (const auto& c : cases)
        EXPECT_EQ(U8(ReplaceWith(c.pattern, c.text, c.replacement)), U8(c.expected))
            << U8(c.pattern) << " on " << U8(c.text);
}

// Execute returns the match count. GetMatch(i) gives match i and writes its start as a code-unit
// index, and GetSubMatch(i) gives group 1 of match i.
TEST(Regex, ExecuteAndMatches) {
    CenWuZhengZeBiaoDaShiLei re;
    ASSERT_EQ(re.Compile(u"#(\\d+)"), 1);
    ASSERT_EQ(re.Execute(u"a#12b#3"), 2);
    // Starts at -1 so the test shows GetMatch writes the position.
    int32_t position = -1;
    EXPECT_EQ(U8(re.GetMatch(0, &position)), "#12");
    EXPECT_EQ(position, 1);
    EXPECT_EQ(U8(re.GetMatch(1, &position)), "#3");
    EXPECT_EQ(position, 5);
    EXPECT_EQ(U8(re.GetSubMatch(0)), "12");
    EXPECT_EQ(U8(re.GetSubMatch(1)), "3");

    // Out of range: empty text and position 0.
    for (int index : {2, -1, 1000}) {
        // Reset each time so the expected 0 can only come from the call itself.
        position = -1;
        EXPECT_TRUE(re.GetMatch(index, &position).IsEmpty()) << index;
        EXPECT_EQ(position, 0) << index;
        EXPECT_TRUE(re.GetSubMatch(index).IsEmpty()) << index;
    }

    // A pattern without groups has no sub-match.
    re.Compile(u"b");
    EXPECT_EQ(re.Execute(u"abcb"), 2);
    // A match exists, but with no group there is nothing for GetSubMatch to return.
    EXPECT_TRUE(re.GetSubMatch(0).IsEmpty());
    EXPECT_EQ(U8(re.GetMatch(1)), "b");

    // Empty matches are counted one per position.
    re.Compile(u"^");
    // "^" matches empty at positions 0, 2 and 4, one per line, so the count is 3.
    EXPECT_EQ(re.Execute(u"a\nb\nc"), 3);
}

// Created reports 0 before any Compile and 1 after. A second Compile keeps the engine and leaves
// the previous Execute results readable, while Replace already uses the new pattern: removing
// [a-z] from "x1y22" leaves "122".
TEST(Regex, CompilingAgainKeepsTheEngineAndTheLastMatches) {
    CenWuZhengZeBiaoDaShiLei re;
    EXPECT_EQ(re.Created(), 0);
    ASSERT_EQ(re.Compile(u"(\\d+)"), 1);
    ASSERT_EQ(re.Execute(u"x1y22"), 2);
    EXPECT_EQ(re.Compile(u"[a-z]"), 1);
    EXPECT_EQ(re.Created(), 1);
    EXPECT_EQ(U8(re.GetMatch(1)), "22");
    EXPECT_EQ(U8(re.Replace(u"x1y22", u"")), "122");
}

TEST(Regex, RejectedPatternGivesEmptyResults) {
    // Compile still returns 1 for each rejected pattern. Afterwards Replace yields empty text
    // rather than the input, and Execute yields 0.
    for (const char16_t* bad : {u"(", u"a)", u"[a", u"*", u"(*UTF)a"}) {
        CenWuZhengZeBiaoDaShiLei re;
        EXPECT_EQ(re.Compile(bad), 1) << U8(bad);
        EXPECT_TRUE(re.Replace(u"abc(", u"x").IsEmpty()) << U8(bad);
        EXPECT_EQ(re.Execute(u"abc("), 0) << U8(bad);
        EXPECT_TRUE(re.GetMatch(0).IsEmpty());
    }
    // A later good pattern works again.
    CenWuZhengZeBiaoDaShiLei re;
    re.Compile(u"(");
    re.Compile(u"b");
    EXPECT_EQ(U8(re.Replace(u"abc", u"-")), "a-c");
}

// Without a compiled pattern every call gives an empty result, and GetMatch overwrites the
// position with 0 even when it started at 7.
TEST(Regex, NothingCompiledGivesEmptyResults) {
    CenWuZhengZeBiaoDaShiLei re;
    EXPECT_TRUE(re.Replace(u"abc", u"x").IsEmpty());
    EXPECT_EQ(re.Execute(u"abc"), 0);
    int32_t position = 7;
    EXPECT_TRUE(re.GetMatch(0, &position).IsEmpty());
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(re.GetSubMatch(0).IsEmpty());
}

// Indices: "<b>" 0-2, "a" 3, the high surrogate 4, "</b>" 5-8, the low surrogate 9, "<i>" 10-12.
// So the four tags are matched and match 2, "<i>", starts at 10.
TEST(Regex, LoneSurrogatesDoNotStopMatching) {
    Text text(u"<b>a");
    text += char16_t(0xD800);  // high surrogate without its low half
    text += u"</b>";
    text += char16_t(0xDC00);  // low surrogate alone
    text += u"<i>z</i>";
    CenWuZhengZeBiaoDaShiLei re;
    re.Compile(TagPattern());
    Text expected(u"a");
    expected += char16_t(0xD800);
    expected += char16_t(0xDC00);
    expected += u"z";
    EXPECT_EQ(re.Replace(text, u""), expected);
    EXPECT_EQ(re.Execute(text), 4);
    int32_t position = 0;
    re.GetMatch(2, &position);
    EXPECT_EQ(position, 10);  // positions are code-unit indices
}

// Line breaks and surrounding blanks go, including lines made only of blanks, but an ideographic
// space between two words stays.
TEST(Regex, BlankTrimPatternCleansCollectedText) {
    CenWuZhengZeBiaoDaShiLei re;
    re.Compile(BlankTrimPattern());
    struct Case { const char16_t* text; const char16_t* expected; } cases[] = {
        {u"  商品\u3000标题 \r\n\r\n \u3000\r\n 第二行\t", u"商品\u3000标题第二行"},
        {u"a\nb\rc", u"abc"},
        {u"\u3000\u3000", u""},
        {u"x", u"x"},
    };
    for (const auto& c : cases) EXPECT_EQ(U8(re.Replace(c.text, u"")), U8(c.expected)) << U8(c.text);
}

// Assign makes the copy share the compiled pattern, so Compile on either changes both. Equals
// holds only for the same object. Match lists stay separate, and Reset detaches only the copy.
TEST(Regex, CopiesShareTheEngineAndResetGivesAFreshObject) {
    CenWuZhengZeBiaoDaShiLei re;
    re.Compile(u"a");
    CenWuZhengZeBiaoDaShiLei copy;
    ASSERT_TRUE(copy.Assign(re));
    EXPECT_FALSE(copy.Equals(re));
    EXPECT_TRUE(re.Equals(re));
    copy.Compile(u"b");
    EXPECT_EQ(U8(re.Replace(u"ab", u"-")), "a-");  // the copy changed the shared pattern

    ASSERT_EQ(re.Execute(u"bb"), 2);
    copy.Execute(u"b");
    EXPECT_EQ(re.Execute(u"bb"), 2);  // each keeps its own match list

    copy.Reset();
    EXPECT_EQ(copy.Created(), 0);
    EXPECT_TRUE(copy.Replace(u"b", u"-").IsEmpty());
    EXPECT_EQ(U8(re.Replace(u"ab", u"-")), "a-");
}

// The shared comment object has no engine until something compiles it, so Replace gives empty
// text.
TEST(Regex, CommentRegexStartsWithoutAnEngine) {
    EXPECT_EQ(CommentRegex().Created(), 0);
    EXPECT_TRUE(CommentRegex().Replace(u"a", u"").IsEmpty());
}
