#pragma once
// Text files read and written in a named or detected charset.

#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"

// Reads the file (or, with an empty path, converts the given bytes) to UTF-16LE bytes
// without a byte-order mark. An empty charset is detected and handed back; bomFound
// tells whether a mark of that charset was cut off; rawBytes (when given) receives
// the file's bytes as read. ansiCharset "系统默认" or "默认" means the system charset.
// An unreadable file gives empty bytes.
void ReadTextFile(ByteBlock& bytes, const Text& path, Text& charset, bool& bomFound,
                  ByteBlock* rawBytes, const Text& ansiCharset);
// The same, as text.
Text ReadTextFileAsText(const Text& path, Text& charset, bool& bomFound, const Text& ansiCharset);

// Writes the text in the charset (normalised in place: "UTF8" becomes "UTF-8", "ANSI"
// the charset it stands for), with that charset's byte-order mark when asked. False
// when the file could not be written, or when a non-empty text is to be written in a
// charset this system does not know; the old file is then left as it was.
bool WriteTextFile(const Text& text, const Text& path, Text& charset, bool withBom, const Text& ansiCharset);
