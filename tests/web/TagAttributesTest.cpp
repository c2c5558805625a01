/*
 * Tests the tag attribute reader: the full parse into a list of key-value pairs, the early stop at
 * a wanted name, single-pair adding, the lookup of one attribute, and tag names. Parsed pairs are
 * turned into std::string pairs so the whole list compares in a single EXPECT_EQ.
 */
#include "web/TagAttributes.h"

#include "foundation/containers/CenWuJianZhiLei.h"
#include "platform/core/Arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Reads each element back as the pair type that the parse and AddAttributePair add, keeping the
// list's order.
Pairs PairsOf(const ObjectArray& list) {
    Pairs out;
    for (int i = 0; i < list.Count(); ++i) {
        const auto* p = list.GetAs<CenWuJianZhiLei>(i);
        out.emplace_back(p->Key.ToUtf8(), p->Value.ToUtf8());
    }
    return out;
}

}  // namespace

TEST(TagAttributes, ParseTagAttributesCases) {
    struct Case {
        const char* name;
        const char16_t* text;
        Pairs expected;
    };
    // Names and quoted values are lowercased and values split into one pair per word. Bare
    // attributes are dropped, an empty quoted value is kept, and a name right after '<' is skipped
    // as the tag name.
    const Case cases[] = {
        {"quoted, single-quoted words, unquoted, bare",
         u"<a href=\"//X.com/A\" title='Two Words' data-id=7 hidden>",
         {{"href", "//x.com/a"}, {"title", "two"}, {"title", "words"}, {"data-id", "7"}}},
        {"bare attribute before a named one", u"<input disabled value=1>", {{"value", "1"}}},
        {"empty quoted value", u"<i data-price=\"\">", {{"data-price", ""}}},
        {"self-closing after an unquoted value", u"<img src=a.jpg/>", {{"src", "a.jpg"}}},
        {"> inside quotes belongs to the value", u"<a title=\"x>y\">", {{"title", "x>y"}}},
        {"other quote inside quotes", u"<a title=\"it's\">", {{"title", "it's"}}},
        {"line breaks are spaces", u"<li\r\nclass=\"a\r\nb\">", {{"class", "a"}, {"class", "b"}}},
        {"name right after < is not recognised", u"<a=1 b=2>", {{"b", "2"}}},
        {"unclosed quote runs to the end", u"<a href=\"abc", {{"href", "abc"}}},
        {"spaces around =", u"<a  href = \"u\" >", {{"href", "u"}}},
        {"unquoted value with a quote inside", u"<a b=x\"y c=2>", {{"b", "x\"y"}, {"c", "2"}}},
        {"nothing", u"plain text", {}},
    };
    for (const Case& c : cases) {
        ObjectArray list;
        // A stale entry goes in first; no expected list contains it, so each parse starts by
        // clearing the list.
        list.Add(MakeKeyValuePair(u"stale", u"x"));
        // With no wanted name the return is always empty text.
        EXPECT_EQ(ParseTagAttributes(c.text, list, Text()), Text()) << c.name;
        EXPECT_EQ(PairsOf(list), c.expected) << c.name;
    }
}

TEST(TagAttributes, WantedNameStopsTheParse) {
    ObjectArray list;
    // When the wanted name is found, matched in any case, the parse stops and returns its value
    // raw, neither trimmed nor lowercased. Earlier pairs stay in the list and later ones (x=1) are
    // never added.
    EXPECT_EQ(ParseTagAttributes(u"<li class=\"A\" DATA-SKU=\" AbC1 \" x=1>", list, u"data-sku"), Text(u" AbC1 "));
    EXPECT_EQ(PairsOf(list), (Pairs{{"class", "a"}}));
}

TEST(TagAttributes, AddAttributePair) {
    ObjectArray list;
    // The name is trimmed and lowercased, the value split on blanks into lowercased words. Empty
    // name and value add nothing, and an all-blank value adds one pair with an empty value.
    AddAttributePair(u" Class ", u"A  B ", list);
    AddAttributePair(u"", u"", list);
    AddAttributePair(u"", u"Word", list);
    AddAttributePair(u"n", u"  ", list);
    EXPECT_EQ(PairsOf(list), (Pairs{{"class", "a"}, {"class", "b"}, {"", "word"}, {"n", ""}}));
}

TEST(TagAttributes, GetTagAttributeCases) {
    struct Case {
        const char* name;
        const char16_t* text;
        const char16_t* attribute;
        const char16_t* expected;
    };
    // The value is trimmed but keeps its case. The name must follow a blank, so at the very start
    // of the text nothing is found. CR LF inside a value becomes two spaces.
    const Case cases[] = {
        {"capital name, value as written, trimmed", u"<li class=\"gl-item\" DATA-SKU=\" AbC1 \">", u"data-sku",
         u"AbC1"},
        {"absent", u"<li class=\"gl-item\">", u"data-sku", u""},
        {"first of two", u"<a title=\"one\"><b title=\"two\">", u"title", u"one"},
        {"script assignment after a space", u"<script> location.href = 'https://x.test/a?b=1';</script>",
         u"location.href", u"https://x.test/a?b=1"},
        {"script assignment at the very start", u"location.href='https://x.test/'", u"location.href", u""},
        {"name is the last word before =", u"<x a b c=\"v\">", u"c", u"v"},
        {"line break inside a value becomes a space", u"<a title=\"a\r\nb\">", u"title", u"a  b"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetTagAttribute(c.text, c.attribute).ToUtf8(), Text(c.expected).ToUtf8()) << c.name;
}

TEST(TagAttributes, TagNameOfCases) {
    // The name keeps its case, a leading '/' and text before '<' are skipped, a comment yields
    // "!--", and text without '<' is taken as the name itself.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"<div class=x>", u"div"}, {u"</div>", u"div"},   {u"<br/>", u"br"},
        {u"<IMG\r\nsrc=a>", u"IMG"}, {u"span", u"span"},   {u"<!-- c -->", u"!--"},
        {u"x<p>", u"p"},             {u"<a", u"a"},
    };
    for (const auto& [tag, expected] : cases) EXPECT_EQ(TagNameOf(tag), Text(expected)) << Text(tag).ToUtf8();
}
