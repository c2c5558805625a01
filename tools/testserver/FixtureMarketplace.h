#pragma once
// A marketplace on the loopback server: every endpoint a keyword run uses, on
// one host. Tests point the program's endpoints table at BaseUrl() for every
// service. What a search answers is chosen by its keyword:
//
//   (any other)   search pages of kPageCount * 2 pages, three products each plus a
//                 sponsored one (data-spu="") and one without data-sku
//   noresult      the "item-not-found" page
//   noresult2021  the no-result page of 2021 (a notice and an empty pager)
//   real2019      the captured 2019 search page; real2024 the 2024 one
//   lazy          the products are added by a script 300 ms after loading
//   login         a page that sends the browser to the login page, until the
//                 "login=ok" cookie comes along
//   verify        the security verification page
//   errorcode     the error reply {"errorCode":"605"}
//   emptyK        (K a digit) K empty replies, then the ordinary page
//
// A keyword of words joined by "-" takes each word that names a form below as
// an option, so that one run can mix them (e.g. "shoes-p8-lazy-empty2"):
//   pN            the pager shows N (2N result pages) instead of kPageCount
//   lazy, emptyK  as above
//   flakyK        (K digits; "flaky" is 1) each result page's first K replies
//                 are incomplete: the pager without the product list (a browser
//                 fetch navigates twice, so each try costs two replies)
//   brokenN       result page N is always incomplete
//
// Paths: "/" home (sets "home=1" and the HttpOnly "hsess=2"), "/Search" and
// "/s_new.php", "/comment/productCommentSummaries.action" (JSONP in GBK, no
// charset in the header, entries in reverse order with their SkuId),
// "/<sku>.html" (GBK product pages with a meta charset and a parameter list;
// 3888216 and the 2024 page's first product are the captured pages; 4040404
// has a script that mentions url; 3030303 and 3030304 are JSON redirects to the
// verification and the login page until the "login=ok" cookie comes along),
// "/description/channel" (JSONP in GBK), "/new/login.aspx" with a form posting
// to "/login-submit" (sets "login=ok"), "/verify", "/errorcode", "/img/..." (image bytes).
//
// The captured pages go out as they are, never compressed: the server would
// compress them at brotli's best level for a client that takes brotli, half a
// second of its time per request for the 2024 search page on a quiet machine
// and more than a client's time limit on a busy one.
//
// The server's request log (TestServer::Requests) tells the tests what was asked.

#include <map>
#include <mutex>
#include <string>
#include <vector>

class TestServer;

class FixtureMarketplace {
public:
    // dataFolder holds the captured pages (search-1.html, ...). Adds the routes.
    FixtureMarketplace(TestServer& server, std::string dataFolder);

    // Products per ordinary search page with a row (the sponsored one included).
    static constexpr int kRowsPerPage = 4;
    // The page count an ordinary search shows ("<i>1</i>": 2 pages).
    static constexpr int kPageCount = 1;

    // The sku of product k (0 to 3) of page of an ordinary keyword.
    static std::string SkuOf(const std::string& keyword, int page, int k);
    // The review count text of a sku ("3万+") and its number.
    static std::string ReviewTextOf(const std::string& sku);
    static long long ReviewCountOf(const std::string& sku);
    // The price of product k.
    static std::string PriceOf(int k);
    // The ordinary search page of a keyword ("<i>pageCount</i>": 2 * pageCount pages);
    // withList false leaves out the product list (an incomplete page). Product
    // images are named at imageBase + "/img/<sku>.jpg".
    static std::string SearchPage(const std::string& keyword, int page, int pageCount = kPageCount,
                                  bool withList = true, const std::string& imageBase = kImageBase);
    // Where the search pages served from now on name their images ("//127.0.0.1",
    // port 443, unless set).
    static constexpr const char* kImageBase = "//127.0.0.1";
    void SetImageBase(std::string base);
    // From now on the description of the first product asked for begins and
    // then stalls until the server stops, on every try; the others come at once.
    void StallFirstDescription();

    // A search reply as served: the keyword, the result page, and what it held.
    enum class Served { Complete, Empty, Incomplete, Other };
    struct ServedPage {
        std::string Keyword;
        int Page = 0;
        Served Form = Served::Other;
    };
    // Every search reply so far, oldest first. A complete one held the
    // products SkuOf(keyword, page, 0 to kRowsPerPage - 1).
    std::vector<ServedPage> ServedPages() const;

private:
    struct KeywordForm {
        int pageCount = kPageCount;
        bool lazy = false;
        int emptyReplies = 0;
        int flakyReplies = 0;
        int brokenPage = 0;
    };
    static KeywordForm FormOf(const std::string& keyword);
    std::string ReadData(const std::string& name) const;
    // Records a search reply.
    void Record(const std::string& keyword, int page, Served form);

    TestServer& server_;
    std::string dataFolder_;
    mutable std::mutex mutex_;
    std::map<std::string, int> emptyServed_;
    std::map<std::string, int> repliesServed_;
    std::vector<ServedPage> served_;
    std::string imageBase_ = kImageBase;
    bool stallFirstDescription_ = false;
    std::string stalledDescription_;
};

// "%xx" escapes undone (bytes as they come); "+" stays.
std::string QueryDecode(const std::string& text);
// The decoded value of key in a raw query; "" when absent.
std::string QueryValue(const std::string& query, const std::string& key);
// UTF-8 text as GBK bytes.
std::string Utf8ToGbk(const std::string& utf8);
