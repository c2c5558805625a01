/*
 * Clean strips tags before decoding references, so a decoded "&lt;b&gt;" stays in the text as
 * "<b>".
 */
#include "app/ProductTextCleaner.h"

#include "web/UrlEncoding.h"

ProductTextCleaner::ProductTextCleaner() {
    BlankTrimRegex.Compile(u"^[\u3000 \\t]*$[\\r\\n]*|^[ \u3000\\t]+|[ \u3000\\t]+$|\\r|\\n");
    TagRegex.Compile(u"<[\\s\\S]+?>");
}

Text ProductTextCleaner::StripTags(const Text& text) const { return TagRegex.Replace(text, Text()); }

Text ProductTextCleaner::Clean(const Text& text) const {
    return BlankTrimRegex.Replace(DecodeHtmlEntities(StripTags(text)), Text());
}
