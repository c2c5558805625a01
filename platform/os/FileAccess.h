#pragma once
// A file opened for reading and writing. Copies share the open file (a counted
// reference); the last holder's release closes it.

#include "platform/core/ByteBlock.h"
#include "platform/core/RefObjectBase.h"
#include "platform/core/Text.h"

#include <cstdint>

class FileAccess : public RefObjectBase {
    CENWU_DECLARE_CLASS(FileAccess, RefObjectBase)
public:
    enum OpenMode {
        kRead = 1,       // existing file, read only
        kWrite = 2,      // created or truncated, write only
        kReadWrite = 3,  // created when missing, kept otherwise
        kAppend = 4,     // created when missing, writes go to the end
    };

    FileAccess() = default;
    // Opens the path (closing what this object held); false on failure. ownerOnly
    // creates a new file with mode 0600.
    bool Open(const Text& path, OpenMode mode, bool ownerOnly = false);
    bool IsOpen() const { return HasResource(); }
    // Drops this object's reference; the file closes with the last one.
    void Close() { Release(); }
    // Bytes read or written, -1 on failure or when closed.
    int Read(void* buffer, int size);
    int Write(const void* data, int size);
    int Write(const ByteBlock& bytes) { return Write(bytes.Data(), bytes.Size()); }
    // Reads up to size bytes into the block (emptied first); false on failure.
    bool Read(ByteBlock& out, int size);
    // Moves the position (whence 0 start, 1 current, 2 end); the new position or -1.
    int64_t Seek(int64_t offset, int whence = 0);
    int64_t Position() { return Seek(0, 1); }
    // The file's size, -1 when closed.
    int64_t Size() const;
    bool Flush();

protected:
    void CopyFrom(const FileAccess& o) { RefObjectBase::CopyFrom(o); }
    bool SameAs(const FileAccess& o) const { return RefObjectBase::SameAs(o); }

private:
    int Fd() const;
};
