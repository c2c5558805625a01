/*
 * Holds the out-of-line parts of EncodingFileSink and WriteEncodedFile. Long pieces and pieces
 * touching a surrogate are split here into steps that fit the buffer at the worst-case bytes per
 * unit, and a high surrogate ending a piece waits in pendingHigh_. Flush hands full buffers to the
 * writer thread, while Finish writes the rest on this thread.
 */
#include "foundation/files/EncodingFileSink.h"

#include "foundation/files/Charsets.h"
#include "foundation/files/FilePaths.h"

EncodingFileSink::EncodingFileSink(AtomicFileWriter& file, bool gbk)
    : file_{&file}, gbk_(gbk), unitBytes_(gbk ? 2 : 3), buffer_(FileBufferPool::Take()) {}

EncodingFileSink::~EncodingFileSink() {
    // The writer thread may still read a handed-over buffer, so both go back to the pool only
    // after the wait.
    FileWriterThread::Get().Wait(file_);
    FileBufferPool::Give(std::move(buffer_));
    FileBufferPool::Give(std::move(spare_));
}

void EncodingFileSink::PutTextInSteps(std::u16string_view text) {
    if (pendingHigh_) {
        // A high surrogate left from the last piece joins this piece's first unit when that is a
        // low surrogate; otherwise it is written alone.
        const char16_t pair[2] = {pendingHigh_, text[0]};
        pendingHigh_ = 0;
        const bool joined = IsLowSurrogate(text[0]);
        Encode(pair, joined ? 2 : 1);
        if (joined) text.remove_prefix(1);
    }
    if (!text.empty() && IsHighSurrogate(text.back())) {
        pendingHigh_ = text.back();
        text.remove_suffix(1);
    }
    while (!text.empty()) {
        // Units that surely fit the free room: with 6000 bytes free in UTF-8, 2000 fit, fewer than
        // kMinEncodeUnits, so a longer piece flushes and retries with the whole buffer free.
        size_t n = std::min(text.size(), (kBufferBytes - used_) / unitBytes_);
        if (n < text.size() && n < kMinEncodeUnits) {
            Flush();
            continue;
        }
        // A pair is never cut between two buffers.
        if (n < text.size() && IsHighSurrogate(text[n - 1])) --n;
        Encode(text.data(), n);
        text.remove_prefix(n);
    }
}

void EncodingFileSink::PutQuotesDoubledInSteps(std::u16string_view text) {
    size_t start = 0;
    // Each quote ends a segment and is followed by a second one: a"b is put as a", then ", then b.
    for (size_t quote = text.find(u'"'); quote != std::u16string_view::npos; quote = text.find(u'"', start)) {
        PutText(text.substr(start, quote + 1 - start));
        PutText(u"\"");
        start = quote + 1;
    }
    PutText(text.substr(start));
}

std::string EncodingFileSink::Encoded(std::u16string_view text, FileEncoding encoding) {
    const bool gbk = encoding == FileEncoding::Gbk;
    std::string bytes(text.size() * (gbk ? 2 : 3), '\0');
    // Sized for the worst case, then cut to the bytes actually encoded.
    bytes.resize(EncodeUnits(gbk, text.data(), text.size(), reinterpret_cast<uint8_t*>(bytes.data()), false));
    return bytes;
}

bool EncodingFileSink::Finish() {
    PutPending();
    WriteNow(buffer_.get(), used_);
    used_ = 0;
    return file_.ok;
}

void EncodingFileSink::WriteNow(const uint8_t* bytes, size_t n) { FileWriterThread::Get().WriteNow(file_, bytes, n); }

void EncodingFileSink::Flush() {
    if (used_ == 0) return;
    // The second buffer is taken from the pool at the first flush only.
    if (!spare_) spare_ = FileBufferPool::Take();
    FileWriterThread::Get().WriteLater(file_, buffer_.get(), used_);
    std::swap(buffer_, spare_);
    used_ = 0;
}

bool WriteEncodedFile(const Text& path, FileEncoding encoding, const std::function<void(EncodingFileSink&)>& write) {
    const Text folder = GetFolderPart(path);
    if (!folder.IsEmpty() && !PathExists(folder)) CreateDirectoryTree(folder);
    // As WriteBytesToFile: a failed write is tried once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        AtomicFileWriter file;
        // A failed open uses up an attempt, as a failed write does.
        if (!file.Open(path)) continue;
        // A new sink for each attempt, so nothing from a failed try carries over.
        EncodingFileSink sink(file, encoding == FileEncoding::Gbk);
        if (encoding == FileEncoding::Utf8WithMark) {
            sink.PutBytes(reinterpret_cast<const uint8_t*>(kUtf8Mark.data()), kUtf8Mark.size());
        }
        write(sink);
        if (sink.Finish() && file.Commit()) return true;
    }
    return false;
}
