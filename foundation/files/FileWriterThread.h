#pragma once
// The thread that writes full file buffers while their writer fills the next
// one, and asks the system to start putting each on the disk: the copy into
// the system's cache and the disk's work then overlap the filling instead of
// following it. One thread serves every file of the process and stays once
// started (starting one took half a millisecond, a tenth of a small export);
// when none can start, buffers are written on the calling thread.
//
// Any thread may hand over writes, one at a time is taken: a call waits while
// another file's write is still waiting to be taken.

#include "platform/os/Files.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

class FileWriterThread {
public:
    // The writes of one file: at most one waits or runs at a time. The file
    // must outlive its last Wait.
    struct File {
        AtomicFileWriter* writer;
        bool busy = false;
        bool ok = true;
    };

    // The one thread of the process, started at its first write.
    static FileWriterThread& Get();
    ~FileWriterThread();
    FileWriterThread(const FileWriterThread&) = delete;
    FileWriterThread& operator=(const FileWriterThread&) = delete;

    // Starts writing the bytes to the file, after its write before; they
    // must stay as they are until the next call for the file returns.
    void WriteLater(File& file, const uint8_t* bytes, size_t n);
    // Waits for the file's write in progress; false once any of its writes failed.
    bool Wait(File& file);
    // Writes the bytes on the calling thread, after the file's write in
    // progress; false once any of its writes failed.
    bool WriteNow(File& file, const uint8_t* bytes, size_t n);

private:
    struct Job {
        File* file = nullptr;
        const uint8_t* bytes = nullptr;
        size_t size = 0;
    };

    FileWriterThread() = default;
    // Under the lock: true once the thread runs.
    bool Started();
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::thread thread_;
    bool threadless_ = false;
    bool stop_ = false;
    Job job_;
};
