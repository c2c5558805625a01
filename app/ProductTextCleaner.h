#pragma once
// The cleaning of texts taken from product markup (titles, parameter items,
// tags): markup tags removed, character references decoded, blank lines and
// the blanks (space, tab, U+3000) around every line removed, line breaks
// dropped. Compiled once per run.

#include "foundation/text/CenWuZhengZeBiaoDaShiLei.h"
#include "platform/core/Text.h"

class ProductTextCleaner {
public:
    ProductTextCleaner();

    // Tags removed, references decoded, blanks and line breaks cleaned.
    Text Clean(const Text& text) const;
    // Only the tags removed.
    Text StripTags(const Text& text) const;

    // The run's two expressions, as run control compiles them.
    CenWuZhengZeBiaoDaShiLei BlankTrimRegex;
    CenWuZhengZeBiaoDaShiLei TagRegex;
};
