#pragma once
// One node of a JSON document: a value, an object or an array.

#include "platform/core/Arrays.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <cstdint>

class CenWuJSONJieDian : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuJSONJieDian, ObjectBase)
public:
    // 0 a value written without quotes, 1 a value written in quotes, 2 an object, 3 an array.
    int32_t Kind = 0;
    // The member name as written (quotes included), trimmed; empty for array items.
    Text Name;
    // For kinds 0 and 1 the value as written (quotes and escapes included), trimmed.
    Text Value;
    // CenWuJSONKanTao holders, in source order; equal names all stay.
    ObjectArray Children;

    int ChildCount() const { return Children.Count(); }
    // The child node at index, null when out of range.
    CenWuJSONJieDian* ChildAt(int index) const;
    // Appends a new child and returns it (the array owns it).
    CenWuJSONJieDian& AppendChild();

    // A value unquoted (escapes untouched), or a container in compact form:
    // members as name:value joined by ", ", names and values as written.
    Text ToText() const;
    // Writes the children in the compact form, without the enclosing brackets.
    void WriteChildren(Text& buffer) const;

protected:
    void CopyFrom(const CenWuJSONJieDian& o);
    // A node equals only itself.
    bool SameAs(const CenWuJSONJieDian& o) const;

private:
    int64_t TotalTextLength() const;

    // The children are copied whole: the holders are cloned, a deep copy.
    static constexpr auto Fields() {
        constexpr unsigned use = kFieldCopied | kFieldSameObjectOnly;
        return FieldList(Field<use>(&ThisClass::Kind), Field<use>(&ThisClass::Name), Field<use>(&ThisClass::Value),
                         Field<use>(&ThisClass::Children));
    }
};

// A value text without its quotes: a text that begins with a double quote or an
// apostrophe loses its first and last characters and is trimmed; escape
// sequences are kept as written. Any other text comes back unchanged.
Text UnquoteJsonText(const Text& text);
// True when the stored name, unquoted and trimmed as above, equals the key exactly.
bool JsonNameEquals(const Text& storedName, const Text& key);
