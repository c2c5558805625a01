#include "web/TagAttributes.h"

#include "foundation/CenWuJianZhiLei.h"
#include "platform/core/Arrays.h"
#include "web/TagTokenizer.h"

namespace {

Text WithLineBreaksAsSpaces(const Text& text) {
    Text copy = text;
    for (char16_t& c : copy.Str())
        if (c == u'\r' || c == u'\n') c = u' ';
    return copy;
}

}  // namespace

void AddAttributePair(const Text& name, const Text& value, ObjectArray& attributes) {
    const Text lowName = name.Trimmed().ToLowerAscii();
    const Text lowValue = value.ToLowerAscii();
    bool anyWord = false;
    for (const Text& word : lowValue.Split(u" ", true, true)) {
        attributes.Add(MakeKeyValuePair(lowName, word));
        anyWord = true;
    }
    if (!anyWord && !lowName.IsEmpty()) attributes.Add(MakeKeyValuePair(lowName, lowValue));
}

Text ParseTagAttributes(const Text& text, ObjectArray& attributes, const Text& wantedName) {
    attributes.Clear();
    const Text copy = WithLineBreaksAsSpaces(text);
    Text found;
    tag_tokenizer::Tokenize(copy.View(), [&](std::u16string_view name, std::u16string_view value) {
        if (!wantedName.IsEmpty() && Text(name).EqualsNoCase(wantedName)) {
            found = Text(value);
            return true;
        }
        AddAttributePair(Text(name), Text(value), attributes);
        return false;
    });
    return found;
}

Text GetTagAttribute(const Text& text, const Text& attributeName) {
    ObjectArray scratch;
    return ParseTagAttributes(text, scratch, attributeName).Trimmed();
}

Text TagNameOf(const Text& startTag) {
    Text copy = WithLineBreaksAsSpaces(startTag).Replace(u"/", u"");
    int begin = copy.FindChar(u'<');
    begin = begin < 0 ? 0 : begin + 1;
    int end = copy.FindChar(u' ', begin);
    if (end < 0) end = copy.FindChar(u'>', begin);
    if (end < 0) end = copy.Length();
    return copy.Mid(begin, end - begin);
}
