#include "foundation/files/FileWriterThread.h"

#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Chunks(char mark, int count) {
    std::vector<std::string> chunks;
    for (int i = 0; i < count; ++i) chunks.push_back(std::string(100000 + i * 7, static_cast<char>(mark + i % 20)));
    return chunks;
}

const uint8_t* BytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace

// Writes of two files handed over in turn reach each file in order, the last
// one written on the calling thread after the one in progress.
TEST(FileWriterThread, WritesOfFilesInTurnKeepTheirOrder) {
    TempDir dir;
    AtomicFileWriter writerA, writerB;
    ASSERT_TRUE(writerA.Open(Text::FromUtf8(dir.File("a"))));
    ASSERT_TRUE(writerB.Open(Text::FromUtf8(dir.File("b"))));
    FileWriterThread::File a{&writerA}, b{&writerB};
    const std::vector<std::string> chunksA = Chunks('a', 30), chunksB = Chunks('A', 30);
    std::string expectedA, expectedB;
    FileWriterThread& thread = FileWriterThread::Get();
    for (size_t i = 0; i < chunksA.size(); ++i) {
        thread.WriteLater(a, BytesOf(chunksA[i]), chunksA[i].size());
        thread.WriteLater(b, BytesOf(chunksB[i]), chunksB[i].size());
        expectedA += chunksA[i];
        expectedB += chunksB[i];
    }
    const std::string tail = "tail";
    EXPECT_TRUE(thread.WriteNow(a, BytesOf(tail), tail.size()));
    EXPECT_TRUE(thread.Wait(b));
    ASSERT_TRUE(writerA.Commit());
    ASSERT_TRUE(writerB.Commit());
    EXPECT_TRUE(ReadWholeFile(dir.File("a")) == expectedA + tail);
    EXPECT_TRUE(ReadWholeFile(dir.File("b")) == expectedB);
}

// A write that fails on the thread is reported by the next wait and every
// later write of the file.
TEST(FileWriterThread, AFailedWriteStaysFailed) {
    TempDir dir;
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(Text::FromUtf8(dir.File("f"))));
    FileWriterThread::File file{&writer};
    const std::string chunk(64 * 1024, 'x');
    {
        ScopedFileSizeLimit limit(16 * 1024);
        ASSERT_TRUE(limit.Active());
        FileWriterThread::Get().WriteLater(file, BytesOf(chunk), chunk.size());
        EXPECT_FALSE(FileWriterThread::Get().Wait(file));
    }
    EXPECT_FALSE(FileWriterThread::Get().WriteNow(file, BytesOf(chunk), 1));
    EXPECT_FALSE(writer.Commit());
}
