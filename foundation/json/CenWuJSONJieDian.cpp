/*
 * Gives a JSON node indexed access to its children, each held in its own holder object, and turns
 * a node back into text. A value loses its quotes. An object or array becomes compact JSON,
 * written into one buffer reserved from the subtree's total text length and filled by
 * WriteChildren as it recurses into nested containers. Copying and comparison go through the field
 * list, and two free helpers unquote value texts and compare stored names with keys.
 */
#include "foundation/json/CenWuJSONJieDian.h"

#include "foundation/json/CenWuJSONKanTao.h"

CENWU_IMPLEMENT_CLASS(CenWuJSONJieDian, u"CenWuJSON_package.CenWuJSONJieDian")

namespace {

bool IsQuote(char16_t c) { return c == u'"' || c == u'\''; }

Text StripQuotes(const Text& text) { return text.Mid(1, text.Length() - 2).Trimmed(); }

}  // namespace

void CenWuJSONJieDian::CopyFrom(const CenWuJSONJieDian& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuJSONJieDian::SameAs(const CenWuJSONJieDian& o) const {
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}

CenWuJSONJieDian* CenWuJSONJieDian::ChildAt(int index) const {
    // The cast holds because AppendChild is what adds elements, each one a CenWuJSONKanTao; a
    // missing holder gives a null node.
    auto* holder = static_cast<CenWuJSONKanTao*>(Children.Get(index));
    return holder ? &holder->Node : nullptr;
}

CenWuJSONJieDian& CenWuJSONJieDian::AppendChild() {
    auto* holder = new CenWuJSONKanTao();
    Children.Add(holder);
    return holder->Node;
}

int64_t CenWuJSONJieDian::TotalTextLength() const {
    int64_t total = 0;
    for (int i = 0; i < Children.Count(); ++i) {
        const CenWuJSONJieDian* child = ChildAt(i);
        // Counts names and values down the whole subtree, leaving out brackets and separators.
        total += child->Name.Length() + child->Value.Length() + child->TotalTextLength();
    }
    return total;
}

Text CenWuJSONJieDian::ToText() const {
    if (Kind != 2 && Kind != 3) return UnquoteJsonText(Value);
    Text buffer;
    // Room for every name and value plus the separators, so a big tree is
    // written with few reallocations.
    int64_t estimate = TotalTextLength() * 2 + 2;
    // For example, names and values of 40 characters give 82; an estimate of 2^30 or more is not
    // reserved, which keeps the int cast in range.
    if (estimate < (1 << 30)) buffer.Reserve(static_cast<int>(estimate));
    buffer += Kind == 2 ? u'{' : u'[';
    WriteChildren(buffer);
    buffer += Kind == 2 ? u'}' : u']';
    return buffer;
}

void CenWuJSONJieDian::WriteChildren(Text& buffer) const {
    const bool isObject = Kind == 2;
    for (int i = 0; i < Children.Count(); ++i) {
        const CenWuJSONJieDian* child = ChildAt(i);
        if (i > 0) buffer += u", ";
        if (isObject) {
            buffer += child->Name;
            buffer += u':';
        }
        if (child->Kind == 2 || child->Kind == 3) {
            buffer += child->Kind == 2 ? u'{' : u'[';
            child->WriteChildren(buffer);
            buffer += child->Kind == 2 ? u'}' : u']';
        } else {
            buffer += child->Value;
        }
    }
}

Text UnquoteJsonText(const Text& text) {
    if (text.IsEmpty()) return text;
    return IsQuote(text.First()) ? StripQuotes(text) : text;
}

bool JsonNameEquals(const Text& storedName, const Text& key) {
    // A stored "\"id\"" matches the key id, and so does a stored id written without quotes.
    if (!storedName.IsEmpty() && IsQuote(storedName.First())) return StripQuotes(storedName) == key;
    return storedName == key;
}
