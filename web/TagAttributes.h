#pragma once
// Reading attributes and names of HTML start tags without a document tree.

#include "platform/core/Text.h"

class ObjectArray;

// The value of the first attribute of that name (ASCII case ignored) written
// with "=" anywhere in the text, trimmed of U+0000..U+0020; empty when there is
// none. The whole text is tokenized, so script assignments such as
// ` location.href = '...'` are read too.
Text GetTagAttribute(const Text& text, const Text& attributeName);

// That value as a browser reads it: its character references decoded, once
// ("&amp;amp;" gives "&amp;"). For values that become cells or addresses.
Text GetTagAttributeText(const Text& text, const Text& attributeName);

// The tag name of a start tag: CR and LF read as spaces, "/" removed, the text
// after the first "<" (from the start without one) up to the first space, else
// the first ">", else the end. The case is kept.
Text TagNameOf(const Text& startTag);

// Clears the list and appends the attribute pairs (CenWuJianZhiLei, lowered,
// one per word of a value) of the text. When wantedName is not empty and an
// attribute of that name is met, stops there and returns its value as written
// (CR and LF as spaces); otherwise returns an empty text.
Text ParseTagAttributes(const Text& text, ObjectArray& attributes, const Text& wantedName);

// Appends the pairs of one attribute: one (lowered name, word) per space-
// separated word of the lowered value; a value without words gives one
// (lowered name, "") when the trimmed name is not empty, and nothing otherwise.
void AddAttributePair(const Text& name, const Text& value, ObjectArray& attributes);
