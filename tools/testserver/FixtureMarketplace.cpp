/*
 * Builds a fake marketplace on a TestServer: the constructor registers fixed replies and handler
 * lambdas, which the server calls for each request. Search replies are derived from the keyword.
 * fixedReply handles the special keywords. FormOf parses option words from other keywords, and
 * SkuOf, PriceOf and SearchPage build product lists that depend only on keyword and page. Counters
 * kept per keyword and page in emptyServed_ and repliesServed_ decide when a reply is empty or
 * missing its list, and each search reply is logged in served_. mutex_ guards the counters, the
 * log, the image base and the stalled description; the static helpers and free functions use none
 * of them.
 */
#include "tools/testserver/FixtureMarketplace.h"

#include "platform/os/Charsets.h"
#include "tools/testserver/TestServer.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// The sku that gets the captured 2024 product page instead of a generated one.
const char kReal2024FirstSku[] = "10086901967625";

std::string Html(const std::string& head, const std::string& body) {
    return "<!DOCTYPE html><html><head>" + head + "</head><body>" + body + "</body></html>";
}

// Only "<" and "&" are escaped and quotes pass through, which is enough for the element text
// (title and font) where the keyword is placed.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// Builds one product row. An empty spu gives data-spu="" and leaves out the shop block; this is
// how the sponsored row looks. The shop number alternates with k: k=0 gives 900 and k=1 gives 901.
std::string ProductItem(const std::string& sku, const std::string& spu, const std::string& price,
                        const std::string& keyword, int k, const std::string& imageBase) {
    std::string shop = std::to_string(900 + k % 2);
    std::string li = "<li class=\"gl-item\" data-sku=\"" + sku + "\" data-spu=\"" + spu + "\">\n";
    li += "<div class=\"gl-i-wrap\"><div class=\"p-img\"><a href=\"//item.jd.com/" + sku + ".html\">";
    li += "<img width=\"220\" data-lazy-img=\"" + imageBase + "/img/" + sku + ".jpg\" /></a></div>\n";
    li += "<div class=\"p-price\"><strong class=\"J_" + sku + "\"><em>￥</em><i data-price=\"" + sku + "\">" + price +
          "</i></strong></div>\n";
    li += "<div class=\"p-name p-name-type-2\"><a><em>商品" + sku + " &amp;\n <font class=\"skcolor_ljg\">" +
          Escape(keyword) + "</font></em></a></div>\n";
    li += "<div class=\"p-stock\" data-isdeliveryable=\"1\"></div>\n";
    if (!spu.empty())
        li += "<div class=\"p-shop\"><span class=\"J_im_icon\"><a href=\"//mall.jd.com/index-" + shop +
              ".html\" title=\"店铺" + shop + "\">店铺" + shop + "</a></span></div>\n";
    li += "<div class=\"p-icons\"><i class=\"goods-icons\">自营</i><i class=\"goods-icons4\">官方立减<font "
          "style=\"margin-left:2px;\">13%</font></i></div>\n";
    li += "</div></li>\n";
    return li;
}

// The result stays within 0 to 9972. For example, "ab": (7*31+97)%9973 = 314, then
// (314*31+98)%9973 = 9832.
long long Hash(const std::string& text) {
    long long h = 7;
    for (unsigned char c : text) h = (h * 31 + c) % 9973;
    return h;
}

// Only the bytes are converted; the content type is left as given, so the header names no charset
// unless the caller adds one.
TestReply GbkPage(const std::string& utf8, const std::string& contentType = "text/html") {
    return TestReply::Page(Utf8ToGbk(utf8), contentType);
}

// rfind starting at position 0 can match only at the start.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Standard alphabet with "=" padding: each 3 input bytes give 4 digits. "ab" packs to 0x616200,
// which gives "YWI=".
std::string Base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

}  // namespace

// A "%" needs two hex digits after it to be decoded, or it is copied as is. For example, "a%41%zz"
// becomes "aA%zz". "+" is not turned into a space.
std::string QueryDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits on "&" and returns the first piece whose raw name equals key. For duplicate keys the
// first wins. A piece with no "=" yields "", the same as an absent key. For example,
// "keyword=a%20b&page=2" with key "keyword" gives "a b".
std::string QueryValue(const std::string& query, const std::string& key) {
    std::stringstream pieces(query);
    std::string piece;
    while (std::getline(pieces, piece, '&')) {
        const size_t eq = piece.find('=');
        if (piece.substr(0, eq) == key) return eq == std::string::npos ? "" : QueryDecode(piece.substr(eq + 1));
    }
    return "";
}

std::string Utf8ToGbk(const std::string& utf8) {
    ByteBlock bytes;
    EncodeCharset(u"GBK", Text::FromUtf8(utf8), bytes);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

// For example, with Hash = 9832, page 1 and k 2: 1000000 + 9832000 + 10 + 2 = 10832012. Distinct
// keywords with equal hashes share skus.
std::string FixtureMarketplace::SkuOf(const std::string& keyword, int page, int k) {
    return std::to_string(1000000 + Hash(keyword) * 1000 + page * 10 + k);
}

// The count divided by 10000 is 1 to 9. For sku 10832012, sku % 9 is 8, so the count is 90000 and
// the text is "9万+".
std::string FixtureMarketplace::ReviewTextOf(const std::string& sku) {
    return std::to_string(ReviewCountOf(sku) / 10000) + "万+";
}

// sku must be digits, since std::stoll throws otherwise.
long long FixtureMarketplace::ReviewCountOf(const std::string& sku) { return (std::stoll(sku) % 9 + 1) * 10000; }

// Cycles through the four prices by k, so product k and k+4 cost the same.
std::string FixtureMarketplace::PriceOf(int k) {
    static const char* const kPrices[] = {"59.90", "1299.00", "8.50", "0.99"};
    return kPrices[k % 4];
}

// Reads the file whole, in binary; a file that cannot be opened yields an empty string.
std::string FixtureMarketplace::ReadData(const std::string& name) const {
    std::ifstream in(dataFolder_ + "/" + name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Splits the keyword on "-", ignores words it does not know, and lets a later word override an
// earlier one. For example, "shoes-p8-lazy-empty2" gives pageCount 8, lazy, and emptyReplies 2.
FixtureMarketplace::KeywordForm FixtureMarketplace::FormOf(const std::string& keyword) {
    KeywordForm form;
    std::stringstream words(keyword);
    std::string word;
    auto numberAfter = [&word](size_t prefix) {
        // Accepts one or two digits after the prefix and returns -1 otherwise, so "p123" and "pX"
        // are ignored. "p0" and "broken0" are ignored too, because they must be above 0, while
        // "empty0" and "flaky0" are allowed.
        if (word.size() <= prefix || word.size() > prefix + 2) return -1;
        for (size_t i = prefix; i < word.size(); ++i)
            if (!isdigit(static_cast<unsigned char>(word[i]))) return -1;
        return std::stoi(word.substr(prefix));
    };
    while (std::getline(words, word, '-')) {
        if (word == "lazy") form.lazy = true;
        else if (word == "flaky") form.flakyReplies = 1;
        else if (StartsWith(word, "flaky") && numberAfter(5) >= 0) form.flakyReplies = numberAfter(5);
        else if (StartsWith(word, "empty") && numberAfter(5) >= 0) form.emptyReplies = numberAfter(5);
        else if (StartsWith(word, "broken") && numberAfter(6) > 0) form.brokenPage = numberAfter(6);
        else if (StartsWith(word, "p") && numberAfter(1) > 0) form.pageCount = numberAfter(1);
    }
    return form;
}

void FixtureMarketplace::Record(const std::string& keyword, int page, Served form) {
    std::lock_guard lock(mutex_);
    served_.push_back({keyword, page, form});
}

void FixtureMarketplace::SetImageBase(std::string base) {
    std::lock_guard lock(mutex_);
    imageBase_ = std::move(base);
}

void FixtureMarketplace::StallFirstDescription() {
    std::lock_guard lock(mutex_);
    stallFirstDescription_ = true;
}

// Returns a copy taken under the lock, so the caller can read it while the server keeps appending.
std::vector<FixtureMarketplace::ServedPage> FixtureMarketplace::ServedPages() const {
    std::lock_guard lock(mutex_);
    return served_;
}

// Rows k = 0 to 3. Every row but the last gets a group id of sku + 5000000. After row 1 an extra
// row with no data-sku is added, so a complete list has five li elements.
std::string FixtureMarketplace::SearchPage(const std::string& keyword, int page, int pageCount, bool withList,
                                           const std::string& imageBase) {
    std::string items;
    for (int k = 0; k < kRowsPerPage; ++k) {
        const std::string sku = SkuOf(keyword, page, k);
        // The last product is sponsored: no group id, no shop.
        items += ProductItem(sku, k == kRowsPerPage - 1 ? "" : std::to_string(std::stoll(sku) + 5000000), PriceOf(k),
                             keyword, k, imageBase);
        if (k == 1) items += "<li class=\"gl-item\"><div class=\"p-name\"><em>没有编号</em></div></li>\n";
    }
    std::string body = "<div id=\"J_resCount\" class=\"num\">100+</div>\n";
    // The pager shows (page + 1) / 2 because each pager page spans two result pages: pages 1 and 2
    // show 1, and page 3 shows 2.
    body += "<div id=\"J_topPage\" class=\"f-pager\"><span class=\"fp-text\"><b>" + std::to_string((page + 1) / 2) +
            "</b><em>/</em><i>" + std::to_string(pageCount) + "</i></span></div>\n";
    // With withList false only the count and the pager remain; this is the incomplete page.
    if (withList) body += "<div id=\"J_goodsList\"><ul class=\"gl-warp clearfix\">\n" + items + "</ul></div>\n";
    return Html("<meta charset=\"utf-8\"><title>" + Escape(keyword) + " - 商品搜索</title>", body);
}

FixtureMarketplace::FixtureMarketplace(TestServer& server, std::string dataFolder)
    : server_(server), dataFolder_(std::move(dataFolder)) {
    server.On("/", TestReply::Page(Html("<meta charset=\"utf-8\"><title>首页</title>", "<p>首页</p>"))
                       .WithHeader("Set-Cookie", "home=1; Path=/")
                       .WithHeader("Set-Cookie", "hsess=2; Path=/; HttpOnly"));

    // Returns a fixed reply for the special keywords, or nullopt to go on to the generated search.
    // "login" is fixed only while the Cookie lacks login=ok; with the cookie it is searched like
    // any other keyword.
    auto fixedReply = [this](const std::string& keyword, const TestRequest& r) -> std::optional<TestReply> {
        if (keyword == "noresult")
            return TestReply::Page(Html("<meta charset=\"utf-8\">", "<div class=\"check-error\"><div "
                                                                    "class=\"item-not-found\">没有找到</div></div>"));
        if (keyword == "noresult2021")
            return TestReply::LargePage(ReadData("../marketplace-forms/noresult-2021.html"), "text/html; charset=utf-8")
                .WithHeader("Connection", "close");
        if (keyword == "real2019") return TestReply::LargePage(ReadData("search-1.html"), "text/html; charset=utf-8");
        if (keyword == "real2024") return TestReply::LargePage(ReadData("search-2024.html"), "text/html; charset=utf-8");
        if (keyword == "login" && r.Header("Cookie").find("login=ok") == std::string::npos)
            return TestReply::Page("<script>window.location.href='" + server_.BaseUrl() +
                                   "/new/login.aspx?ReturnUrl=x'</script>");
        if (keyword == "verify") return TestReply::Page(Html("<title>京东安全</title>", "<p>>快速验证<</p>"));
        if (keyword == "errorcode") return TestReply::Page("{\"errorCode\":\"605\"}", "application/json");
        return std::nullopt;
    };
    auto search = [this, fixedReply](const TestRequest& r) {
        const std::string keyword = QueryValue(r.Query, "keyword");
        const std::string pageText = QueryValue(r.Query, "page");
        // A missing page parameter counts as page 1.
        const int page = pageText.empty() ? 1 : std::stoi(pageText);
        if (std::optional<TestReply> reply = fixedReply(keyword, r)) {
            Record(keyword, page, Served::Other);
            return *reply;
        }
        const KeywordForm form = FormOf(keyword);
        // Counters are kept per keyword and result page, so each page has its own empty and flaky
        // budget.
        const std::string key = keyword + "/" + std::to_string(page);
        // brokenPage defaults to 0, which a page of 1 or more never equals.
        bool complete = form.brokenPage != page;
        std::string imageBase;
        {
            std::lock_guard lock(mutex_);
            // operator[] starts a page it has not seen at 0.
            int& empties = emptyServed_[key];
            // Empty replies come first: with empty2 the first two requests for a page get an empty
            // body and the third goes on. Empty replies are not counted in repliesServed_.
            if (empties < form.emptyReplies) {
                ++empties;
                served_.push_back({keyword, page, Served::Empty});
                return TestReply::Page("");
            }
            // Post-increment: with flaky1, reply 0 (0 < 1) is incomplete and reply 1 is complete.
            if (repliesServed_[key]++ < form.flakyReplies) complete = false;
            // Copied under the lock so that a concurrent SetImageBase is seen whole.
            imageBase = imageBase_;
        }
        // Called after the block closes, because Record takes mutex_ itself and std::mutex cannot
        // be locked twice by one thread.
        Record(keyword, page, complete ? Served::Complete : Served::Incomplete);
        const std::string full = SearchPage(keyword, page, form.pageCount, complete, imageBase);
        if (form.lazy) {
            // The whole list arrives by script, base64-encoded so that the page
            // as served holds none of the ready markers.
            const size_t open = full.find("<body>") + 6;
            const std::string body = full.substr(open, full.rfind("</body>") - open);
            const std::string script =
                "<div id=\"late\"></div><script>setTimeout(function(){document.getElementById('late').innerHTML="
                "decodeURIComponent(escape(atob('" + Base64(body) + "')));},300);</script>";
            return TestReply::Page(full.substr(0, open) + script + "</body></html>").WithHeader("Connection", "close");
        }
        return TestReply::Page(full).WithHeader("Connection", "close");
    };
    server.On("/Search", search);
    server.On("/s_new.php", search);
    server.On("/errorcode", TestReply::Page("{\"errorCode\":\"605\"}", "application/json"));

    // Ids are split on commas and answered in reverse order, wrapped in the callback named in the
    // query. An empty referenceIds gives an empty list.
    server.On("/comment/productCommentSummaries.action", [](const TestRequest& r) {
        std::vector<std::string> ids;
        std::stringstream list(QueryValue(r.Query, "referenceIds"));
        std::string id;
        while (std::getline(list, id, ',')) ids.push_back(id);
        std::string entries;
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
            if (!entries.empty()) entries += ",";
            entries += "{\"SkuId\":" + *it + ",\"ProductId\":" + *it + ",\"CommentCountStr\":\"" + ReviewTextOf(*it) +
                       "\",\"CommentCount\":" + std::to_string(ReviewCountOf(*it)) + "}";
        }
        return GbkPage(QueryValue(r.Query, "callback") + "({\"CommentsCount\":[" + entries + "]});");
    });

    // The first sku asked for after StallFirstDescription becomes stalledDescription_. Every later
    // request for that sku gets the streamed reply, and other skus get their descriptions at once.
    server.On("/description/channel", [this](const TestRequest& r) {
        const std::string sku = QueryValue(r.Query, "skuId");
        {
            std::lock_guard lock(mutex_);
            if (stallFirstDescription_ && stalledDescription_.empty()) stalledDescription_ = sku;
            if (stallFirstDescription_ && sku == stalledDescription_) {
                TestReply stall = TestReply::Page("", "text/html");
                stall.Stream = {{"", "showdesc({\"date\":1,\"content\":\""}, {"never", "\"});"}};
                return stall;
            }
        }
        if (sku == "3888216") return TestReply::Page(ReadData("desc-1.js"));
        // The generated description echoes the sku and mainSkuId and names one image in an img tag
        // and one in a background url.
        return GbkPage("showdesc({\"date\":1,\"content\":\"<div class=\\\"详情\\\">详情" + sku + "/" +
                       QueryValue(r.Query, "mainSkuId") +
                       "\\n<img src=\\\"//127.0.0.1/img/d.jpg\\\"><p style=\\\"background:url(//127.0.0.1/img/b.jpg)\\\"></p>"
                       "</div>\"});");
    });

    // Its form posts to /login-submit, which sets login=ok and redirects to "/".
    server.On("/new/login.aspx",
              TestReply::Page(Html("<meta charset=\"utf-8\"><title>京东-欢迎登录</title>",
                                   "<form id=\"f\" method=\"post\" action=\"/login-submit\"><input name=\"u\" "
                                   "value=\"user\"><button id=\"go\" type=\"submit\">登录</button></form>"))
                  .WithHeader("Connection", "close"));
    server.On("/login-submit", TestReply::Redirect(302, "/")
                                   .WithHeader("Set-Cookie", "login=ok; Path=/")
                                   .WithHeader("Connection", "close"));
    server.On("/verify", TestReply::Page(Html("<meta charset=\"utf-8\"><title>京东安全</title>", "<p>快速验证</p>")));

    // Paths under /img/ get JPEG header bytes followed by "JFIF". Other paths must end exactly in
    // ".html" to become product pages; everything else is a 404.
    server.OnUnrouted([this](const TestRequest& r) {
        if (StartsWith(r.Path, "/img/")) {
            TestReply image = TestReply::Page(std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF", "image/jpeg");
            return image;
        }
        const size_t dot = r.Path.rfind(".html");
        // rfind checks only the last ".html", so "/x.html.bak" fails the end test and is answered
        // 404.
        if (dot == std::string::npos || dot + 5 != r.Path.size()) {
            TestReply notFound = TestReply::Page("not found", "text/plain");
            notFound.Status = 404;
            return notFound;
        }
        // The sku is everything between the leading "/" and ".html": "/10832012.html" gives
        // "10832012".
        const std::string sku = r.Path.substr(1, dot - 1);
        if (sku == "3888216") return TestReply::LargePage(Utf8ToGbk(ReadData("item-1.html")));
        if (sku == kReal2024FirstSku) return TestReply::LargePage(ReadData("item-2024.html"), "text/html; charset=utf-8");
        // Redirects to the login until the login cookie comes along.
        const bool loggedIn = r.Header("Cookie").find("login=ok") != std::string::npos;
        // These two skus answer with JSON redirects only while the login cookie is absent; with it
        // they get the generated page.
        if (sku == "3030303" && !loggedIn) return TestReply::Page("{\"url\":\"/verify\"}", "application/json");
        if (sku == "3030304" && !loggedIn)
            return TestReply::Page("{\"url\":\"//" + server_.HostPort() + "/new/login.aspx\"}", "application/json");
        // The generated page is sent in GBK with a meta charset and a two-entry parameter list;
        // 4040404 also gets a script naming a url.
        std::string body = "<div class=\"sku-name\">商品" + sku + "</div>\n";
        if (sku == "4040404") body += "<script>$.ajax({url:\"/x\",dataType:\"json\"});</script>\n";
        body += "<div class=\"p-parameter\"><ul class=\"parameter2 p-parameter-list\">"
                "<li title='品牌A'>品牌：品牌A<b>&hearts;</b>关注 --></li>\n"
                "<li title='产地B'>产地：\n  产地B </li></ul></div>";
        return GbkPage(Html("<meta charset=\"gbk\"><title>" + sku + "</title>", body));
    });
}
