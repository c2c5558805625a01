#pragma once
// Search addresses: one keyword line, a page number and the search options of
// the keyword panel make the address of a result page ("/Search") or of the
// partial result list ("/s_new.php"). The panel's BuildSearchUrl reads its
// controls into SearchOptions and calls BuildSearchAddress.

#include "platform/core/Text.h"

#include <cstdint>

struct MarketplaceEndpoints;

// The panel's search options, as its controls hold them.
struct SearchOptions {
    // Selected item of the sort combo box: "综合", "销量", "评论数", "新品", "价格低",
    // "价格高"; any other index counts as 0.
    int32_t SortIndex = 0;
    // The price boxes' texts, used as they stand.
    Text StartPrice;
    Text EndPrice;
    bool JdLogistics = false;      // "京东物流"
    bool CashOnDelivery = false;   // "货到付款"
    bool NewProducts = false;      // "新品"
    bool InStock = false;          // "显示有货"
    bool JdInternational = false;  // "京东国际"
    bool GlobalDelivery = false;   // "配送全球"
    bool PlusOnly = false;         // "PLUS专享"
};

// The four fields of a keyword line ("keyword,cid2,cid3,max price"): split at
// ",", each trimmed of codes 0 to 32 (U+3000 stays), padded with empty fields
// or cut to exactly four.
struct KeywordLineFields {
    Text Keyword;
    Text Cid2;
    Text Cid3;
    Text MaxPrice;
};
KeywordLineFields SplitKeywordLine(const Text& line);

// The page address (list false) or list address (list true) of the line's
// result page. Never fails: odd input gives an address all the same.
Text BuildSearchAddress(const MarketplaceEndpoints& endpoints, const SearchOptions& options, const Text& line,
                        int32_t page, bool list);
