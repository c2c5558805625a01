#pragma once
// Stream forms of the value arrays: the element count (4 bytes) then every
// element (integers little-endian, texts in the text stream form).

#include "platform/core/Arrays.h"

class InputStream;
class OutputStream;

void SaveIntArray(OutputStream& out, const IntArray& items);
void SaveCharArray(OutputStream& out, const CharArray& items);
void SaveTextArray(OutputStream& out, const TextArray& items);

// Each replaces the items with what the stream holds. A negative count sets the
// status to -3; a short read sets -3 and keeps the elements read before it.
// Nothing is read from a failed stream.
void LoadIntArray(InputStream& in, IntArray& items);
void LoadCharArray(InputStream& in, CharArray& items);
void LoadTextArray(InputStream& in, TextArray& items);

// The same forms for field tables (platform/core/FieldTable.h).
inline void SaveField(OutputStream& out, const IntArray& v) { SaveIntArray(out, v); }
inline void SaveField(OutputStream& out, const CharArray& v) { SaveCharArray(out, v); }
inline void SaveField(OutputStream& out, const TextArray& v) { SaveTextArray(out, v); }
inline void LoadField(InputStream& in, IntArray& v) { LoadIntArray(in, v); }
inline void LoadField(InputStream& in, CharArray& v) { LoadCharArray(in, v); }
inline void LoadField(InputStream& in, TextArray& v) { LoadTextArray(in, v); }
