#include "foundation/json/CenWuJSONLei.h"
#include "platform/core/Limits.h"
#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char16_t* source;
    const char16_t* path;
    const char16_t* expected;
};

std::string U8(const Text& t) { return t.ToUtf8(); }

}  // namespace

TEST(JsonDocument, LenientParsingKeepsTheSourceAsWritten) {
    const PathCase cases[] = {
        // text around and between the containers is skipped
        {u"cb({\"a\":1})", u"a", u"1"},
        {u"]}{\"a\":1}", u"a", u"1"},
        // blanks around a quoted value are trimmed away after the quotes go
        {u"{'k':' padded '}", u"k", u"padded"},
        // escapes are never decoded
        {u"{'k':'x\\'y'}", u"k", u"x\\'y"},
        {u"{\"k\":\"x\\\"y\"}", u"k", u"x\\\"y"},
        // unquoted names and values
        {u"{k: v w}", u"k", u"v w"},
        {u"{\"n\":null,\"t\":true,\"f\":12.50}", u"n", u"null"},
        {u"{\"n\":null,\"t\":true,\"f\":12.50}", u"t", u"true"},
        {u"{\"n\":null,\"t\":true,\"f\":12.50}", u"f", u"12.50"},
        // empty value and missing value
        {u"{\"a\": }", u"a", u""},
        // delimiters inside strings are text
        {u"{\"a\":\"x,y:}]\"}", u"a", u"x,y:}]"},
        // equal names all stay, addressed with ->
        {u"{\"a\":1,\"a\":2}", u"a", u"1"},
        {u"{\"a\":1,\"a\":2}", u"a->1", u"2"},
        {u"{\"a\":1,\"a\":2}", u"a-> 1 ", u"2"},
        {u"{\"a\":1,\"a\":2}", u"a->2", u""},
        {u"{\"a\":1,\"a\":2}", u"a->-1", u""},
        // names compare case-sensitively after unquoting and trimming
        {u"{\" A \":5}", u"A", u"5"},
        {u"{\" A \":5}", u"a", u""},
        // containers come back in compact form
        {u"{ \"a\" : 1 , \"b\" : [ \"x\" , true ] }", u"", u"{\"a\":1, \"b\":[\"x\", true]}"},
        {u"{ \"a\" : 1 , \"b\" : [ \"x\" , true ] }", u"b", u"[\"x\", true]"},
        {u"{\"o\":{'p':'q',\"r\":[]}}", u"o", u"{'p':'q', \"r\":[]}"},
        // a second ':' in one member drops its name
        {u"{\"a\":1:2,\"b\":3}", u"b", u"3"},
        // no container at all
        {u"123", u"", u""},
    };
    for (const auto& c : cases) {
        CenWuJSONLei doc;
        doc.Load(Text(c.source));
        EXPECT_EQ(U8(doc.GetText(c.path)), U8(c.expected)) << U8(c.source) << " path " << U8(c.path);
    }
}

TEST(JsonDocument, PathAccess) {
    CenWuJSONLei doc;
    ASSERT_EQ(doc.Load(Text(u"{\"CommentsCount\":[{\"CommentCountStr\":\"2万+\",\"SkuId\":1},"
                            u"{\"CommentCountStr\":\"500+\"},{\"x\":1}],"
                            u"\"a.b\":\"dotted\",\"a\":{\"b\":\"nested\"},\"//a\":\"slashes\"}")),
              2);
    const PathCase cases[] = {
        {nullptr, u"CommentsCount[0].CommentCountStr", u"2万+"},
        {nullptr, u"CommentsCount.[0].CommentCountStr", u"2万+"},
        {nullptr, u"CommentsCount[1].CommentCountStr", u"500+"},
        {nullptr, u" CommentsCount [ 1 ] . CommentCountStr ", u"500+"},
        {nullptr, u"CommentsCount[].CommentCountStr", u"2万+"},
        {nullptr, u"CommentsCount[-1]", u""},
        {nullptr, u"CommentsCount[5]", u""},
        {nullptr, u"CommentsCount[0][1]", u"1"},  // members by position
        {nullptr, u"[0][0].CommentCountStr", u"2万+"},
        {nullptr, u"a#46#b", u"dotted"},
        {nullptr, u"a.b", u"nested"},
        {nullptr, u"//a.b", u"nested"},
        {nullptr, u"//a", u"slashes"},
        {nullptr, u"missing.b", u""},
        {nullptr, u"a.b.c", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(U8(doc.GetText(c.path)), U8(c.expected)) << U8(c.path);

    EXPECT_EQ(doc.GetChildCount(u"CommentsCount"), 3);
    EXPECT_EQ(doc.GetChildCount(u"CommentsCount[0]"), 2);
    EXPECT_EQ(doc.GetChildCount(u"CommentsCount[0].SkuId"), 0);
    EXPECT_EQ(doc.GetChildCount(u"nowhere"), 0);
    EXPECT_EQ(doc.GetChildCount(u""), 4);

    CenWuJSONJieDian* found = reinterpret_cast<CenWuJSONJieDian*>(1);
    int64_t elapsed = -1;
    EXPECT_TRUE(doc.GetText(u"nowhere", &found, &elapsed).IsEmpty());
    EXPECT_EQ(found, nullptr);
    EXPECT_GE(elapsed, 0);
    doc.GetText(u"a", &found);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Kind, 2);
}

TEST(JsonDocument, LoadResults) {
    CenWuJSONLei doc;
    Text empty;
    EXPECT_EQ(doc.Load(empty), 2);
    EXPECT_EQ(U8(empty), "{}");
    EXPECT_EQ(doc.GetChildCount(u""), 0);

    EXPECT_EQ(doc.Load(Text(u"123")), 0);

    // Several top-level containers all add to the root; the last one sets its kind.
    EXPECT_EQ(doc.Load(Text(u"{\"a\":1}[2]")), 3);
    EXPECT_EQ(doc.GetChildCount(u""), 2);
    EXPECT_EQ(U8(doc.GetText(u"a")), "1");
    EXPECT_EQ(U8(doc.GetText(u"[1]")), "2");

    // "-1" reparses the document's own source, which is always gone after a Load.
    EXPECT_EQ(doc.Load(Text(u"-1")), 0);
    EXPECT_EQ(doc.GetChildCount(u""), 0);

    EXPECT_EQ(doc.Load(Text(u"[1,,2]")), 3);
    EXPECT_EQ(doc.GetChildCount(u""), 2);
    EXPECT_EQ(U8(doc.GetText(u"")), "[1, 2]");

    EXPECT_EQ(doc.Load(Text(u"{\"a\":}")), 2);
    EXPECT_EQ(doc.GetChildCount(u""), 0);
}

TEST(JsonDocument, TruncatedReplyKeepsWhatCameBefore) {
    const char16_t* truncated[] = {
        u"{\"a\":1,\"b\":",
        u"{\"a\":1,\"b\":\"unterminated",
        u"{\"a\":1,\"b\":[1,2",
        u"{\"a\":1,\"b\\",
    };
    for (const char16_t* source : truncated) {
        CenWuJSONLei doc;
        EXPECT_EQ(doc.Load(Text(source)), 2) << U8(source);
        EXPECT_EQ(U8(doc.GetText(u"a")), "1") << U8(source);
    }
    CenWuJSONLei doc;
    doc.Load(Text(u"{\"a\":1,\"b\":[1,2"));
    EXPECT_EQ(doc.GetChildCount(u"b"), 1);  // the last item has no delimiter after it
}

TEST(JsonDocument, DeepNestingFailsCleanly) {
    CenWuJSONLei doc;
    ASSERT_EQ(doc.Load(Text(u"{\"keep\":1}")), 2);

    Text deep(100000, u'[');
    EXPECT_EQ(doc.Load(deep), 0);
    EXPECT_EQ(doc.GetChildCount(u""), 0);
    EXPECT_TRUE(doc.GetText(u"keep").IsEmpty());

    Text deepObjects;
    for (int i = 0; i < 5000; ++i) deepObjects += u"{\"a\":";
    deepObjects += u"1";
    EXPECT_EQ(doc.Load(deepObjects), 0);
    EXPECT_EQ(doc.GetChildCount(u""), 0);

    // Exactly at the limit still parses.
    Text atLimit(kMaxJsonNestingDepth, u'[');
    atLimit += u"7";
    atLimit += Text(kMaxJsonNestingDepth, u']');
    EXPECT_EQ(doc.Load(atLimit), 3);
    Text path;
    for (int i = 1; i < kMaxJsonNestingDepth; ++i) path += u"[0]";
    path += u"[0]";
    EXPECT_EQ(U8(doc.GetText(path)), "7");
    EXPECT_EQ(U8(doc.GetText(u"")).size(), size_t(2 * kMaxJsonNestingDepth + 1));
}

TEST(JsonDocument, StrayClosingBracketsBeforeTheReplyArePassedOver) {
    // Each stray bracket ends one scan; the next bracket is not searched for again each time.
    Text text(200000, u'}');
    text += u"cb({\"a\":[1,2]})";
    CenWuJSONLei doc;
    EXPECT_EQ(doc.Load(text), 2);
    EXPECT_EQ(U8(doc.GetText(u"a")), "[1, 2]");

    // A backslash right before the bracket still skips it, as without the strays.
    EXPECT_EQ(doc.Load(Text(u"]]\\{\"a\":1}[2]")), 3);
    EXPECT_EQ(doc.GetChildCount(u""), 1);
    EXPECT_EQ(U8(doc.GetText(u"[0]")), "2");
}

TEST(JsonDocument, BrokenQuotingThatWouldCopyWithoutEndIsRefused) {
    // Without a delimiter the quote start never clears, so every piece would
    // start at the first quote: 100000 quotes would copy billions of characters.
    CenWuJSONLei doc;
    ASSERT_EQ(doc.Load(Text(u"{\"keep\":1}")), 2);
    for (char16_t quote : {u'"', u'\''}) {
        Text text(u"{");
        text += Text(100000, quote);
        text += u"}";
        EXPECT_EQ(doc.Load(text), 0);
        EXPECT_EQ(doc.GetChildCount(u""), 0);
        EXPECT_TRUE(doc.GetText(u"").IsEmpty());
    }

    // A little broken quoting still gives the tree the rules make.
    EXPECT_EQ(doc.Load(Text(u"{\"a\" \"b\":1,\"c\":2}")), 2);
    EXPECT_EQ(U8(doc.GetText(u"c")), "2");
}

TEST(JsonDocument, EmptyNodeIsSharedAndStaysEmpty) {
    CenWuJSONLei doc;
    doc.Load(Text(u"{\"a\":[1,2]}"));
    CenWuJSONJieDian* missing = doc.FindNodeLocked(u"nowhere");
    EXPECT_EQ(missing, &JsonEmptyNode());
    EXPECT_TRUE(missing->IsNullObject());
    EXPECT_EQ(missing->ChildCount(), 0);
    EXPECT_EQ(doc.FindNode(u"nowhere"), nullptr);
    EXPECT_NE(doc.FindNode(u"a"), nullptr);
}

TEST(JsonDocument, CopiesAreDeepAndEqualOnlyThemselves) {
    CenWuJSONLei doc;
    doc.Load(Text(u"{\"a\":{\"b\":[1,2]}}"));
    CenWuJSONLei copy;
    ASSERT_TRUE(copy.Assign(doc));
    EXPECT_FALSE(copy.Equals(doc));
    EXPECT_TRUE(doc.Equals(doc));
    doc.Load(Text(u"{}"));
    EXPECT_EQ(U8(copy.GetText(u"a.b[1]")), "2");

    std::unique_ptr<ObjectBase> clone(copy.Clone());
    auto* cloned = KindCast<CenWuJSONLei>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(U8(cloned->GetText(u"a")), "{\"b\":[1, 2]}");
    EXPECT_EQ(U8(Text(cloned->GetClassInfo().Name)), "CenWuJSON_package.CenWuJSONLei");
}

TEST(JsonDocument, NodeCopiesTakeEveryFieldAndTheWholeSubtree) {
    CenWuJSONJieDian node;
    node.Kind = 2;
    node.Name = u"\"n\"";
    node.Value = u"v";
    node.SetUserTag(5);
    CenWuJSONJieDian& child = node.AppendChild();
    child.Kind = 1;
    child.Name = u"\"c\"";
    child.Value = u"\"x\"";

    CenWuJSONJieDian copy;
    ASSERT_TRUE(copy.Assign(node));
    EXPECT_EQ(copy.Kind, 2);
    EXPECT_EQ(U8(copy.Name), "\"n\"");
    EXPECT_EQ(U8(copy.Value), "v");
    EXPECT_EQ(copy.UserTag(), 5);
    ASSERT_EQ(copy.ChildCount(), 1);
    EXPECT_NE(copy.ChildAt(0), node.ChildAt(0));
    child.Value = u"\"y\"";
    EXPECT_EQ(U8(copy.ToText()), "{\"c\":\"x\"}");
    EXPECT_FALSE(copy.Equals(node));
    EXPECT_TRUE(copy.Equals(copy));
}

TEST(JsonDocument, RealMarketplaceReplies) {
    const std::string reviews = ReadWholeFile(TestDataPath("marketplace-real/reviews-2.js"));
    const std::string desc = ReadWholeFile(TestDataPath("marketplace-real/desc-1.js"));
    ASSERT_FALSE(reviews.empty() || desc.empty());

    CenWuJSONLei doc;
    EXPECT_EQ(doc.Load(Text::FromUtf8(reviews)), 2);  // the JSONP wrapper is skipped
    EXPECT_EQ(doc.GetChildCount(u"CommentsCount"), 1);
    EXPECT_EQ(U8(doc.GetText(u"CommentsCount[0].CommentCountStr")), "400万+");
    EXPECT_EQ(U8(doc.GetText(u"CommentsCount[0].SkuId")), "100000499657");
    EXPECT_EQ(U8(doc.GetText(u"CommentsCount[0].GoodRate")), "0.98");

    EXPECT_EQ(doc.Load(Text::FromUtf8(desc)), 2);
    Text content = doc.GetText(u"content");
    EXPECT_TRUE(content.StartsWith(u"<div style=\\\"text-align: center;\\\">")) << U8(content.Left(60));
    EXPECT_TRUE(content.Contains(u"data-lazyload=\\\"//img"));
    EXPECT_EQ(U8(doc.GetText(u"date")), "1467424688982");

    // A reply cut off in the middle keeps the members read so far.
    const std::string cut = reviews.substr(0, reviews.find("\"GoodCountStr\""));
    EXPECT_EQ(doc.Load(Text::FromUtf8(cut)), 2);
    EXPECT_EQ(U8(doc.GetText(u"CommentsCount[0].DefaultGoodCountStr")), "400万+");
    EXPECT_TRUE(doc.GetText(u"CommentsCount[0].GoodCount").IsEmpty());
}
