/*
 * Checks the byte layout that WebResponse::Save writes. The body block comes first. Each text list
 * follows as an Int32 count and then its texts. Then come the status, final address, error code
 * and error text. Load must read those bytes back into an equal record, and Assign must give a
 * copy that Equals the source until one list changes.
 */
#include "platform/net/WebResponse.h"

#include "platform/core/Streams.h"

#include <gtest/gtest.h>

// The reply record's stream layout written out field by field, in the order
// it has always had.
TEST(WebResponseStream, LayoutRoundTripAndCopy) {
    WebResponse reply;
    reply.Body = ByteBlock(std::string_view("<html>"));
    reply.HeaderLines.Add(u"HTTP/1.1 200 OK");
    reply.HeaderLines.Add(u"Content-Type: text/html");
    reply.SetCookies.Add(u"a=1; Path=/");
    reply.StatusCode = 200;
    reply.FinalUrl = u"https://example.com/页";
    reply.ErrorCode = 7;
    reply.ErrorText = u"refused";

    MemoryOutputStream expected;
    expected.WriteBlock(reply.Body);
    expected.WriteInt32(2);
    expected.WriteText(u"HTTP/1.1 200 OK");
    expected.WriteText(u"Content-Type: text/html");
    expected.WriteInt32(1);
    expected.WriteText(u"a=1; Path=/");
    expected.WriteInt32(200);
    expected.WriteText(u"https://example.com/页");
    expected.WriteInt32(7);
    expected.WriteText(u"refused");
    MemoryOutputStream out;
    reply.Save(out);
    EXPECT_EQ(out.Block(), expected.Block());

    MemoryInputStream in(out.Block());
    WebResponse loaded;
    loaded.Load(in);
    // Good together with zero bytes remaining shows that Load read the whole stream and nothing
    // beyond it.
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_TRUE(loaded.Equals(reply));

    WebResponse copy;
    ASSERT_TRUE(copy.Assign(reply));
    EXPECT_TRUE(copy.Equals(reply));
    copy.SetCookies.Clear();
    EXPECT_FALSE(copy.Equals(reply));
}
