/*
 * Turns one keyword line, a page number and the panel's options into a search address. The line is
 * split into keyword, two category ids and a max price, then each option appends its query piece
 * in a fixed order.
 */
#include "app/SearchAddress.h"

#include "app/MarketplaceEndpoints.h"
#include "web/UrlEncoding.h"

KeywordLineFields SplitKeywordLine(const Text& line) {
    Text fields[4];
    int field = 0, start = 0;
    // i runs one past the end so the last field closes without a trailing comma; after four fields
    // the rest is dropped, so "a,b,c,d,e" loses "e".
    for (int i = 0; i <= line.Length() && field < 4; ++i) {
        if (i == line.Length() || line.At(i) == u',') {
            // Codes 0 to 32 only: full-width blanks stay part of the field.
            fields[field++] = line.Mid(start, i - start).Trimmed();
            start = i + 1;
        }
    }
    return {fields[0], fields[1], fields[2], fields[3]};
}

Text BuildSearchAddress(const MarketplaceEndpoints& endpoints, const SearchOptions& options, const Text& line,
                        int32_t page, bool list) {
    const KeywordLineFields f = SplitKeywordLine(line);
    const Text keyword = PercentEncode(f.Keyword);
    Text url = endpoints.Search + (list ? u"/s_new.php" : u"/Search");
    url += u"?keyword=" + keyword + u"&enc=utf-8&wq=" + keyword;
    // Page 1 adds nothing; page 3 gives page=3&s=61.
    if (page > 1) url += u"&page=" + Text::FromInt(page) + u"&s=" + Text::FromInt(30LL * page - 29);
    if (!f.Cid2.IsEmpty()) url += u"&cid2=" + f.Cid2;
    if (!f.Cid3.IsEmpty()) url += u"&cid3=" + f.Cid3;
    static const char16_t* const kSortPieces[] = {u"", u"&psort=3", u"&psort=4", u"&psort=5", u"&psort=2", u"&psort=1"};
    // An out-of-range index falls back to the empty first piece.
    const int sort = options.SortIndex >= 0 && options.SortIndex < 6 ? options.SortIndex : 0;
    url += kSortPieces[sort];
    // The line's max price replaces EndPrice: start "10" with line max "50" gives
    // &ev=exprice_10-50%5E.
    if (!options.StartPrice.IsEmpty() || !options.EndPrice.IsEmpty() || !f.MaxPrice.IsEmpty())
        url += u"&ev=exprice_" + options.StartPrice + u"-" + (f.MaxPrice.IsEmpty() ? options.EndPrice : f.MaxPrice) +
               u"%5E";
    if (options.JdLogistics) url += u"&shop=1";
    if (options.CashOnDelivery) url += u"&cod=1";
    if (options.NewProducts) url += u"&zx=2";
    if (options.InStock) url += u"&stock=1";
    if (options.JdInternational) url += u"&gp=1";
    if (options.GlobalDelivery) url += u"&gps=1";
    if (options.PlusOnly) url += u"&plus=1";
    return url;
}
