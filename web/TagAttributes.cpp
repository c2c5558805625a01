/*
 * Reads attribute pairs and names from start-tag text by driving the shared tokenizer with
 * callbacks, without a document tree. GetTagAttribute stops at the first matching name, and
 * ParseTagAttributes passes every other pair to AddAttributePair, which appends it to the array.
 * GetTagAttributeText decodes the character references of the value found. Values are copied out
 * of the tokenizer's views, and their CR and LF become spaces before they leave.
 */
#include "web/TagAttributes.h"

#include "foundation/containers/CenWuJianZhiLei.h"
#include "platform/core/Arrays.h"
#include "web/TagTokenizer.h"
#include "web/UrlEncoding.h"

namespace {

// Takes its argument by value and changes only that copy, unit by unit, so the length stays the
// same and the caller's text is untouched.
Text WithLineBreaksAsSpaces(Text copy) {
    for (char16_t& c : copy.Str())
        if (c == u'\r' || c == u'\n') c = u' ';
    return copy;
}

// ASCII case ignored.
bool NameEquals(std::u16string_view name, const Text& wanted) {
    // Names of different length never match; otherwise each pair of units is compared after ASCII
    // folding.
    if (name.size() != static_cast<size_t>(wanted.Length())) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (FoldAscii(name[i]) != FoldAscii(wanted[static_cast<int>(i)])) return false;
    return true;
}

}  // namespace

void AddAttributePair(const Text& name, const Text& value, ObjectArray& attributes) {
    const Text lowName = name.Trimmed().ToLowerAscii();
    const Text lowValue = value.ToLowerAscii();
    bool anyWord = false;
    // Words are added even under an empty name; only the wordless case checks the name. Example:
    // (" Class ", "A B") gives ("class","a") and ("class","b"), and ("id", "") gives one
    // ("id","").
    for (const Text& word : lowValue.Split(u" ", true, true)) {
        attributes.Add(MakeKeyValuePair(lowName, word));
        anyWord = true;
    }
    if (!anyWord && !lowName.IsEmpty()) attributes.Add(MakeKeyValuePair(lowName, lowValue));
}

Text ParseTagAttributes(const Text& text, ObjectArray& attributes, const Text& wantedName) {
    attributes.Clear();
    // The tokenizer reads CR and LF as spaces; values handed on get them
    // replaced, as if the whole text had been converted first.
    Text found;
    // Returning true stops the tokenizer, so the wanted pair is never added and pairs after it are
    // never read.
    tag_tokenizer::Tokenize(text.View(), [&](std::u16string_view name, std::u16string_view value) {
        if (!wantedName.IsEmpty() && NameEquals(name, wantedName)) {
            found = WithLineBreaksAsSpaces(Text(value));
            return true;
        }
        AddAttributePair(Text(name), WithLineBreaksAsSpaces(Text(value)), attributes);
        return false;
    });
    return found;
}

Text GetTagAttribute(const Text& text, const Text& attributeName) {
    // The pairs before the wanted name would be thrown away: they are not built.
    if (attributeName.IsEmpty()) return Text();
    Text found;
    tag_tokenizer::Tokenize(text.View(), [&](std::u16string_view name, std::u16string_view value) {
        if (!NameEquals(name, attributeName)) return false;
        found = WithLineBreaksAsSpaces(Text(value));
        return true;
    });
    return found.Trimmed();
}

Text GetTagAttributeText(const Text& text, const Text& attributeName) {
    return DecodeHtmlEntities(GetTagAttribute(text, attributeName));
}

Text TagNameOf(const Text& startTag) {
    // Every "/" goes, so "</b>" and "<br/>" give "b" and "br". A line break after the name becomes
    // the space that ends it: "<img\nsrc=x>" gives "img".
    Text copy = WithLineBreaksAsSpaces(startTag).Replace(u"/", u"");
    int begin = copy.FindChar(u'<');
    begin = begin < 0 ? 0 : begin + 1;
    int end = copy.FindChar(u' ', begin);
    if (end < 0) end = copy.FindChar(u'>', begin);
    if (end < 0) end = copy.Length();
    return copy.Mid(begin, end - begin);
}
