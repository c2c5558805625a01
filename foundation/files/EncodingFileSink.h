#pragma once
// Text on its way into a file in UTF-8 or GBK (the "ANSI" code page): pieces
// are encoded straight into a fixed buffer (FileBufferPool) that goes to the
// file each time it fills, written by the FileWriterThread while the next one
// fills, so a writer never holds a file whole however much it writes. The
// pieces join as one text would: a high surrogate that ends a piece waits for
// the next one, which may complete it, and a piece longer than the buffer's
// room is cut only between pairs. A U+0000 is a character like any other.
//
// A writer that knows how long its next line can get may fill the buffer
// itself: Room(MostBytes(...)) gives the place, EncodeAt encodes there and
// Advance ends the line.

#include "foundation/files/FileBufferPool.h"
#include "foundation/files/FileEncoding.h"
#include "foundation/files/FileWriterThread.h"
#include "platform/core/AsciiRuns.h"
#include "platform/core/Text.h"
#include "platform/core/Utf16Units.h"
#include "platform/os/Charsets.h"
#include "platform/os/Files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class EncodingFileSink {
public:
    static constexpr size_t kBufferBytes = FileBufferPool::kBufferBytes;
    // A piece is encoded in one step once this many of its units fit.
    static constexpr size_t kMinEncodeUnits = 4096;

    // Writes into file, which must be open; gbk encodes in GBK, else UTF-8.
    EncodingFileSink(AtomicFileWriter& file, bool gbk);
    // Waits for the write in progress; what Finish did not write is dropped.
    ~EncodingFileSink();
    EncodingFileSink(const EncodingFileSink&) = delete;
    EncodingFileSink& operator=(const EncodingFileSink&) = delete;

    // Bytes as they are, after the text before (a waiting surrogate first).
    void PutBytes(const uint8_t* bytes, size_t n) {
        PutPending();
        if (used_ + n > kBufferBytes) Flush();
        if (n > kBufferBytes) {
            WriteNow(bytes, n);
            return;
        }
        std::copy(bytes, bytes + n, buffer_.get() + used_);
        used_ += n;
    }
    // The whole text, encoded.
    void PutText(std::u16string_view text) {
        if (text.empty()) return;
        // Most pieces are short and end clean: encoded in one step.
        if (!pendingHigh_ && !IsHighSurrogate(text.back()) && text.size() <= kMinEncodeUnits) {
            Encode(text.data(), text.size());
            return;
        }
        PutTextInSteps(text);
    }
    // The text with each '"' doubled, as in a quoted CSV cell.
    void PutTextDoublingQuotes(std::u16string_view text) {
        if (text.empty()) return;
        if (!pendingHigh_ && !IsHighSurrogate(text.back()) && text.size() <= kMinEncodeUnits) {
            // Quotes are doubled as the text is encoded; a quote's two bytes
            // fit the room of a unit.
            Encode(text.data(), text.size(), true);
            return;
        }
        PutQuotesDoubledInSteps(text);
    }

    // The bytes a line can take at most: units * the most bytes a unit
    // takes, and extra bytes that are no units' (literals, say).
    size_t MostBytes(size_t units, size_t extra) const { return units * unitBytes_ + extra; }
    // Room for bytes more bytes, the buffer written out first when it lacks
    // them; null when a surrogate waits or that much never fits. A line
    // filled at Room's answer ends with Advance(its end).
    uint8_t* Room(size_t bytes) {
        if (pendingHigh_ || bytes > kBufferBytes) return nullptr;
        if (used_ + bytes > kBufferBytes) Flush();
        return buffer_.get() + used_;
    }
    void Advance(uint8_t* end) { used_ = static_cast<size_t>(end - buffer_.get()); }
    // The units encoded at out, which has room for MostBytes(units.size(), 0)
    // bytes; returns the end of their bytes. A surrogate at either end stays
    // alone: the caller keeps such units for PutText.
    uint8_t* EncodeAt(std::u16string_view units, uint8_t* out, bool doubleQuotes) const {
        return out + EncodeUnits(gbk_, units.data(), units.size(), out, doubleQuotes);
    }
    // The text's bytes in encoding as a sink writes them, without a
    // byte-order mark: a piece encoded once and put with PutBytes many
    // times. A surrogate at either end stays alone, as in EncodeAt.
    static std::string Encoded(std::u16string_view text, FileEncoding encoding);

    // Writes out what the buffer holds, a surrogate still waiting included;
    // false once any write failed.
    bool Finish();

private:
    // n units at out in GBK or UTF-8; returns the bytes written.
    static size_t EncodeUnits(bool gbk, const char16_t* units, size_t n, uint8_t* out, bool doubleQuotes) {
        return gbk ? EncodeSystemCodePage(units, n, out, doubleQuotes) : EncodeUtf8(units, n, out, doubleQuotes);
    }
    // PutText and PutTextDoublingQuotes for a text that is long or may join
    // a surrogate.
    void PutTextInSteps(std::u16string_view text);
    void PutQuotesDoubledInSteps(std::u16string_view text);
    void Encode(const char16_t* units, size_t n, bool doubleQuotes = false) {
        if (used_ + n * unitBytes_ > kBufferBytes) Flush();
        used_ += EncodeUnits(gbk_, units, n, buffer_.get() + used_, doubleQuotes);
    }
    void PutPending() {
        if (!pendingHigh_) return;
        const char16_t lone = pendingHigh_;
        pendingHigh_ = 0;
        Encode(&lone, 1);
    }
    // Writes the bytes on this thread, after the file's write in progress.
    void WriteNow(const uint8_t* bytes, size_t n);
    // Hands the full buffer to the writer thread and goes on in the other one.
    void Flush();

    FileWriterThread::File file_;
    bool gbk_;
    size_t unitBytes_;  // the most bytes one unit can take
    // The buffer being filled, and the one being written.
    FileBufferPool::Buffer buffer_;
    FileBufferPool::Buffer spare_;
    size_t used_ = 0;
    char16_t pendingHigh_ = 0;
};

// Writes the file atomically (missing folders made first) from what write
// puts into a sink, after the UTF-8 byte-order mark for Utf8WithMark. A
// failed write is tried once more, write called again. False on failure;
// the old file stays then.
bool WriteEncodedFile(const Text& path, FileEncoding encoding, const std::function<void(EncodingFileSink&)>& write);
