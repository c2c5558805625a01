/*
 * Reads a text file, or bytes already in hand, into UTF-16 using the charset given or the one
 * detected, and reports whether that charset's byte-order mark opened the bytes. Writing converts
 * text to a charset and puts that charset's mark in front. ReadTextFileAsText wraps ReadTextFile
 * and turns its bytes into text.
 */
#include "foundation/files/TextFiles.h"

#include "foundation/files/Charsets.h"
#include "foundation/files/FilePaths.h"
#include "platform/os/Charsets.h"

void ReadTextFile(ByteBlock& bytes, const Text& path, Text& charset, bool& bomFound,
                  ByteBlock* rawBytes, const Text& ansiCharset) {
    Text ansi = ansiCharset;
    // Either system-default name is cleared before detection and conversion see it.
    if (ansi == u"系统默认" || ansi == u"默认") ansi.Clear();

    // With an empty path, the bytes passed in are converted in place and rawBytes is left
    // untouched.
    if (!path.IsEmpty()) {
        bytes.LoadFile(path);
        if (rawBytes) *rawBytes = bytes;
    }

    int32_t bomLength = 0;
    if (charset.IsEmpty()) {
        charset = DetectCharset(bytes, false, bomLength, ansi);
    } else {
        // The charset's own mark, by the name as passed: "UTF8" does not count
        // as UTF-8 here.
        const ByteBlock mark = BomForCharset(charset, true);
        if (!mark.IsEmpty() && StartsWithBytes(bytes, mark.View())) bomLength = mark.Size();
    }
    bomFound = bomLength != 0;

    Text target = u"UTF-16";
    // The mark length found above lets the conversion leave the mark out of the result.
    ConvertCharset(bytes, charset, target, bomLength, ansi);
}

Text ReadTextFileAsText(const Text& path, Text& charset, bool& bomFound, const Text& ansiCharset) {
    ByteBlock bytes;
    ReadTextFile(bytes, path, charset, bomFound, nullptr, ansiCharset);
    return Text::FromBytes(bytes);
}

bool WriteTextFile(const Text& text, const Text& path, Text& charset, bool withBom, const Text& ansiCharset) {
    ByteBlock bytes = ConvertTextToCharset(text, charset, ansiCharset);
    // An unknown charset converts to nothing; writing that would pass for success.
    if (bytes.IsEmpty() && !text.IsEmpty() && !IsCharsetKnown(charset)) return false;
    const ByteBlock bom = BomForCharset(charset, withBom);
    bytes.Bytes().insert(bytes.Bytes().begin(), bom.Bytes().begin(), bom.Bytes().end());
    return WriteBytesToFile(path, bytes);
}
