#pragma once
// The HTML page parser: finds elements in page text without a document tree.
//
// A selector is a tag name followed by attribute conditions, all separated by
// commas ("li,class=gl-item", "i,data-price"); a selector holding "<" is a
// literal start tag whose name and attributes are the conditions. Names and
// values are compared with ASCII letters lowered. An element matches when ANY
// condition agrees with any of its attribute pairs (one pair per word of a
// value); mode 3 tests values for containment, other modes for equality.
// An element ends after the close tag that balances the same-name start tags
// counted since its own; without one it ends after its start tag. Quotes,
// comments and scripts get no special treatment.
//
// Searches pump pending window messages now and then so that the window stays
// responsive on long pages; handlers that run meanwhile must not use the same
// parser object.

#include "foundation/containers/CenWuWeiZhiLei.h"
#include "foundation/containers/ObjectArrayStream.h"
#include "platform/core/Arrays.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <vector>

class CenWuWangYeJieXiLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuWangYeJieXiLei, ObjectBase)
public:
    CenWuWangYeJieXiLei() = default;

    // Index >= 0: the text of that match (0 = first), empty when there are
    // fewer; the match list and the kept page text stay as they were.
    // Index -1: every match goes to the match list (cleared first unless
    // append), the page text is kept for GetFound, and the result is the
    // decimal count of records in the list. Inner: the content between the
    // start and close tags instead of the whole element. Other negative
    // indexes find nothing and change nothing.
    Text Find(const Text& pageText, const Text& selector, int32_t mode, int32_t index, bool inner, bool append);
    // Collects the matches of "|"-separated selectors, sorted by start; returns
    // the number of records.
    int32_t FindAll(const Text& pageText, const Text& selectors, bool inner);
    // The index-th record's text cut from the kept page text; empty for a bad index.
    Text GetFound(int32_t index) const;
    // Deletes the elements of the "|"-separated selectors from the page text,
    // longest first, except those whose start tag contains one of the
    // "|"-separated keywords (ASCII case ignored).
    void RemoveElements(Text& pageText, const Text& selectors, const Text& keywords);

    // Search steps on the lowered text of the running query.
    // Next occurrence of the pattern after position whose following character
    // is not an ASCII digit or letter ("<" alone always qualifies); -1 when none.
    int32_t FindTagToken(const Text& pattern, int32_t position);
    // Start of the close pattern that ends the element whose "<" is at
    // elementStart (nested same-name elements balanced); -1 when none.
    int32_t MatchNestedTag(int32_t elementStart);

    int32_t MatchCount() const { return Matches.Count(); }

    // Nesting counters of the last element whose end was sought.
    int32_t NestedOpenCount = 0;
    int32_t NestedCloseCount = 0;
    // Match records (CenWuWeiZhiLei: Value4 start, Value5 end, end exclusive).
    ObjectArray Matches;
    // The running query's page text with A-Z lowered; empty between queries.
    Text LoweredText;
    // Page text of the last collect-all query.
    Text PageText;
    // Text returned by the last single-element query.
    Text LastResult;
    int32_t PageLength = 0;
    Text OpenPattern;            // "<" + selector's tag name
    int32_t OpenPatternLength = 0;
    Text TagEndPattern = u">";
    Text ElementOpenPattern;     // "<" + name of the element whose end is sought
    int32_t ElementOpenPatternLength = 0;
    Text ClosePattern;           // "</" + that name + ">"
    int32_t ClosePatternLength = 0;

    // Counters (8 bytes), the match list, the three texts, then the length,
    // patterns and pattern lengths (lengths as 4 bytes).
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuWangYeJieXiLei& o);
    // A parser equals only itself.
    bool SameAs(const CenWuWangYeJieXiLei& o) const { return this == &o; }

private:
    int32_t FindInLowered(const Text& pattern, int32_t from) const;
    void SetElementName(const Text& name);

    // Search caches of the running query: the last answer for each of the two
    // element patterns, so an unclosed element does not rescan the page.
    struct SearchCache {
        int32_t from = -1;
        int32_t found = -2;  // -2: nothing cached
    };
    SearchCache closeCache_;
    SearchCache openCache_;
    int32_t CachedFind(SearchCache& cache, const Text& pattern, int32_t from, bool tagToken);

    // For a collect-all query of a named tag: every same-name start tag of the
    // page paired with its close tag in one pass, so that nested or unclosed
    // elements cost no rescans. Built on first use, dropped with the query.
    struct Pairing {
        int32_t open;
        int32_t close;   // -1: no close tag
        int32_t inside;  // same-name start tags between the two
    };
    std::vector<Pairing> pairings_;
    bool pairingsBuilt_ = false;
    void BuildPairings();
    int32_t PairedClose(int32_t elementStart);

    // A parser equals only itself, so no field is compared. The search caches
    // and the pairings belong to the running query: neither copied nor streamed.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedStreamed>(&ThisClass::NestedOpenCount),
                         Field<kFieldCopiedStreamed>(&ThisClass::NestedCloseCount),
                         ObjectArrayField<CenWuWeiZhiLei, kFieldCopiedStreamed>(&ThisClass::Matches),
                         Field<kFieldCopiedStreamed>(&ThisClass::LoweredText),
                         Field<kFieldCopiedStreamed>(&ThisClass::PageText),
                         Field<kFieldCopiedStreamed>(&ThisClass::LastResult),
                         Field<kFieldCopiedStreamed>(&ThisClass::PageLength),
                         Field<kFieldCopiedStreamed>(&ThisClass::OpenPattern),
                         Field<kFieldCopiedStreamed>(&ThisClass::OpenPatternLength),
                         Field<kFieldCopiedStreamed>(&ThisClass::TagEndPattern),
                         Field<kFieldCopiedStreamed>(&ThisClass::ElementOpenPattern),
                         Field<kFieldCopiedStreamed>(&ThisClass::ElementOpenPatternLength),
                         Field<kFieldCopiedStreamed>(&ThisClass::ClosePattern),
                         Field<kFieldCopiedStreamed>(&ThisClass::ClosePatternLength),
                         Field<kFieldUnused>(&ThisClass::closeCache_),
                         Field<kFieldUnused>(&ThisClass::openCache_),
                         Field<kFieldUnused>(&ThisClass::pairings_),
                         Field<kFieldUnused>(&ThisClass::pairingsBuilt_));
    }
};
