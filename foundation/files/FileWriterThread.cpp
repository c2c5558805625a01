/*
 * WriteLater puts one job into the single slot job_. Run takes it and empties the slot so another
 * caller may post. It then writes and starts the write-out outside the lock, clears the file's
 * busy flag and folds any failure into ok. Wait and WriteNow block on done_ until busy clears.
 */
#include "foundation/files/FileWriterThread.h"

#include <system_error>

FileWriterThread& FileWriterThread::Get() {
    static FileWriterThread thread;
    return thread;
}

FileWriterThread::~FileWriterThread() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void FileWriterThread::WriteLater(File& file, const uint8_t* bytes, size_t n) {
    std::unique_lock<std::mutex> hold(mutex_);
    // Waiting for this file's previous write keeps its writes in order, and waiting for the slot
    // to empty stops one job from overwriting another.
    done_.wait(hold, [this, &file] { return !file.busy && !job_.file; });
    if (!Started()) {
        hold.unlock();
        // Without a thread the bytes are written here, and a failure sticks in ok.
        file.ok = file.writer->Write(bytes, n) && file.ok;
        return;
    }
    job_ = {&file, bytes, n};
    file.busy = true;
    hold.unlock();
    wake_.notify_all();
}

bool FileWriterThread::Wait(File& file) {
    std::unique_lock<std::mutex> hold(mutex_);
    done_.wait(hold, [&file] { return !file.busy; });
    return file.ok;
}

bool FileWriterThread::WriteNow(File& file, const uint8_t* bytes, size_t n) {
    Wait(file);
    file.ok = file.writer->Write(bytes, n) && file.ok;
    return file.ok;
}

bool FileWriterThread::Started() {
    if (!thread_.joinable() && !threadless_) {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            threadless_ = true;
        }
    }
    return !threadless_;
}

void FileWriterThread::Run() {
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        wake_.wait(hold, [this] { return job_.file || stop_; });
        // A pending job is always written before stop ends the loop.
        if (!job_.file) return;
        const Job job = job_;
        job_ = Job();
        done_.notify_all();
        hold.unlock();
        const bool ok = job.file->writer->Write(job.bytes, job.size);
        job.file->writer->StartWriteOut();
        hold.lock();
        job.file->ok = ok && job.file->ok;
        job.file->busy = false;
        done_.notify_all();
    }
}
