/*
 * Tests three text helpers. FilterTaggedRanges edits a text in place, removing "<...>" spans
 * chosen by a remove list, a keep list and an element list, and putting the replacement once where
 * tags were. ExtractTagName cuts a tag's text down to its name in place. NormalizeRanges sorts and
 * merges parallel start and length arrays.
 */
#include "foundation/text/TaggedRangeFilter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::string U8(const Text& t) { return t.ToUtf8(); }

}  // namespace

// A span runs from "<" to ">", and a "<" inside extends it: "<a <b <c> d> e>f" loses "<a <b <c>
// d>" and keeps " e>f". With "-1" as the remove list, each named element is dropped from its
// opening tag through the first matching close. The name is compared as given against lowered
// text, so "SCRIPT" never matches. "<b" also opens "<br>".
TEST(TaggedRangeFilter, RemovesTagsByTheSpanRules) {
    struct Case {
        const char16_t *text, *removeList, *keepList, *elementList, *replacement, *expected;
    } cases[] = {
        {u"a<b>b</b>c", u"", u"", u"", u"", u"abc"},
        {u"x < y", u"", u"", u"", u"", u"x < y"},                      // no ">"
        {u"a > b <c>", u"", u"", u"", u"", u"a > b "},
        {u"<a <b> c>d", u"", u"", u"", u"", u"d"},                     // one "<" inside
        {u"<a <b> x", u"", u"", u"", u"", u" x"},                      // span ends after the first ">"
        {u"<a <b <c> d> e>f", u"", u"", u"", u"", u" e>f"},    // ends at the first ">" with no "<" since the last
        {u"<script src=x>var a = '<b>';</script>z", u"-1", u"", u"script", u"", u"z"},
        {u"<script>x</script>z", u"-1", u"", u"SCRIPT", u"", u"<script>x</script>z"},
        {u"<SCRIPT>x</script>z", u"-1", u"", u"script", u"", u"z"},    // the text is lowered for matching
        {u"x<b>y</b><u>z</u>", u"b,i", u"", u"", u"", u"xy<u>z</u>"},
        {u"x<b>y</b><u>z</u>", u"", u"b", u"", u"", u"x<b>y</b>z"},
        {u"x<B>y</B>", u" b , ", u"", u"", u"", u"xy"},
        {u"a<b><i>c", u"", u"", u"", u" ", u"a c"},                    // touching tags: one replacement
        {u"a<b>c<i>d", u"", u"", u"", u"|", u"a|c|d"},
        {u"<style>p{}</style><p>t</p>", u"-1", u"", u"style", u"", u"<p>t</p>"},
        {u"<br>1</b>2", u"-1", u"", u"b", u"", u"2"},                  // "<b" also opens "<br>"
        {u"<i>1<i>2</i>3</i>", u"-1", u"", u"i", u"", u"3</i>"},       // no nesting
        {u"<p>a</p>", u"-1", u"", u"", u"", u"<p>a</p>"},              // neither pass
        {u"<div\r\nclass=x>t</div>", u"div", u"", u"", u"", u"t"},
        {u"<!-- c -->t", u"!--", u"", u"", u"", u"t"},
        {u"", u"", u"", u"", u"", u""},
    };
    // The filter rewrites its argument, so each case works on its own copy.
    for (const auto& c : cases) {
        Text t = c.text;
        FilterTaggedRanges(t, c.removeList, c.keepList, c.elementList, c.replacement);
        EXPECT_EQ(U8(t), U8(c.expected)) << U8(c.text) << " remove=" << U8(c.removeList)
                                         << " keep=" << U8(c.keepList) << " elements=" << U8(c.elementList);
    }
}

// A leading "<" or "</" is dropped and the name ends at a blank, line break, "/" or ">". A leading
// blank before "<" yields empty, while text without "<" stays whole.
TEST(TaggedRangeFilter, ExtractTagName) {
    struct Case { const char16_t *text, *expected; } cases[] = {
        {u"<div class=x>", u"div"},
        {u"</div>", u"div"},
        {u"<br/>", u"br"},
        {u"<img\r\nsrc=a>", u"img"},
        {u"<!-- c -->", u"!--"},
        {u" <p>", u""},
        {u"<p>", u"p"},
        {u"<p", u"p"},
        {u"plain", u"plain"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        Text t = c.text;
        ExtractTagName(t);
        EXPECT_EQ(U8(t), U8(c.expected)) << U8(c.text);
    }
}

// Worked case: sorted, {1,3} covers 1-3, {1,1} lies inside it, {4,1} touches it and {5,2} extends
// to 6, so one range {1,6} results. {1,2} and {4,1} leave position 3 uncovered and stay apart.
TEST(TaggedRangeFilter, NormalizeRanges) {
    using Ranges = std::vector<std::pair<int, int>>;
    struct Case { Ranges in, out; } cases[] = {
        {{{5, 2}, {1, 3}, {1, 1}, {4, 1}}, {{1, 6}}},
        {{{1, 2}, {4, 1}}, {{1, 2}, {4, 1}}},
        {{{3, 1}, {3, 4}, {3, 2}}, {{3, 4}}},
        {{{9, 1}, {0, 2}, {5, 1}, {2, 1}}, {{0, 3}, {5, 1}, {9, 1}}},
        {{{0, 10}, {2, 1}, {4, 2}}, {{0, 10}}},                      // contained ranges vanish
        {{}, {}},
    };
    for (const auto& c : cases) {
        // Starts and lengths are parallel arrays, and NormalizeRanges rewrites both together.
        IntArray starts, lengths;
        for (auto [s, l] : c.in) {
            starts.Add(s);
            lengths.Add(l);
        }
        NormalizeRanges(starts, lengths);
        Ranges got;
        for (int i = 0; i < starts.Count(); ++i) got.emplace_back(starts[i], lengths[i]);
        EXPECT_EQ(got, c.out);
    }
}
