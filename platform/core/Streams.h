#pragma once
// Byte streams that objects load from and save to.

#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"

#include <cstdint>

// Status: 0 good, -3 short read, -4 failed write. Once a stream has failed,
// every further read or write does nothing.
enum StreamStatus : int { StreamOk = 0, StreamShortRead = -3, StreamWriteFailed = -4 };

class InputStream {
public:
    virtual ~InputStream() = default;
    int Status() const { return status_; }
    bool Good() const { return status_ == StreamOk; }
    void SetStatus(int s) { status_ = s; }

    // Reads exactly n bytes; on a short read sets -3, zero-fills dst, returns false.
    bool ReadBytes(void* dst, int n);
    // Little-endian integers; 0 after a failure.
    int8_t ReadInt8();
    int16_t ReadInt16();
    int32_t ReadInt32();
    int64_t ReadInt64();
    double ReadDouble();
    // A 32-bit byte length followed by that many bytes (UTF-16LE for a text).
    Text ReadText();
    ByteBlock ReadBlock();
    // Reads into a field that keeps its value when the read fails.
    void ReadInto(int32_t& field);
    void ReadInto(double& field);
    void ReadInto(Text& field);
    // The count of entries that follow: 0 after a failure; a negative count or
    // one above kMaxStreamedArrayItems sets -3 and gives 0. Callers read the
    // entries one by one, so a forged count costs no more than the stream holds.
    int32_t ReadCount();

protected:
    // Reads up to n bytes, returns how many were read.
    virtual int ReadRaw(void* dst, int n) = 0;

private:
    int status_ = StreamOk;
};

class OutputStream {
public:
    virtual ~OutputStream() = default;
    int Status() const { return status_; }
    bool Good() const { return status_ == StreamOk; }
    void SetStatus(int s) { status_ = s; }

    // Writes n bytes; a failed write sets -4 and returns false.
    bool WriteBytes(const void* src, int n);
    void WriteInt8(int8_t v);
    void WriteInt16(int16_t v);
    void WriteInt32(int32_t v);
    void WriteInt64(int64_t v);
    void WriteDouble(double v);
    void WriteText(const Text& t);
    void WriteBlock(const ByteBlock& b);

protected:
    virtual bool WriteRaw(const void* src, int n) = 0;

private:
    int status_ = StreamOk;
};

// Reads from a byte block it does not own (the block must outlive the stream).
class MemoryInputStream : public InputStream {
public:
    explicit MemoryInputStream(const ByteBlock& block) : data_(block.Data()), size_(block.Size()) {}
    MemoryInputStream(const void* data, int size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}
    int Position() const { return pos_; }
    int Remaining() const { return size_ - pos_; }

protected:
    int ReadRaw(void* dst, int n) override;

private:
    const uint8_t* data_;
    int size_;
    int pos_ = 0;
};

// Appends to an owned byte block. A limit (bytes) makes writes past it fail.
class MemoryOutputStream : public OutputStream {
public:
    explicit MemoryOutputStream(int limit = -1) : limit_(limit) {}
    const ByteBlock& Block() const { return block_; }
    ByteBlock TakeBlock() { return std::move(block_); }

protected:
    bool WriteRaw(const void* src, int n) override;

private:
    ByteBlock block_;
    int limit_;
};
