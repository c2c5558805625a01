#pragma once
// Helpers shared by the test executables.

#include <cstdint>
#include <string>

// The ceiling of a wait for something that is bound to happen: long enough
// that only a hang reaches it, however busy the machine. How fast things
// happen is the benchmarks' business, never a test's. CTest's limit for one
// test leaves room for several such ceilings, so that a hang is reported by
// the test's own message, not cut short by CTest's kill.
constexpr uint32_t kHangMs = 60000;
// The time-out of a transfer that ends by a test server's answer or by the
// client's own refusal: only a hang reaches it, so a busy machine never turns
// the answer into a time-out.
constexpr int kAnswerMs = static_cast<int>(kHangMs);
#ifdef CENWU_TEST_TIMEOUT_S
static_assert(uint64_t{kHangMs} * 4 <= uint64_t{CENWU_TEST_TIMEOUT_S} * 1000,
              "CTest's per-test limit must leave room for several waits that reach kHangMs");
#endif

// A fresh temporary folder for one test, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    // Path of a file inside the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Path of a file in tests/data.
std::string TestDataPath(const std::string& name);
// Whole file as bytes ("" when unreadable); writes a file (false on failure).
std::string ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes);
// Whether a file whose path contains fragment (a library, a plugin folder) is
// mapped into this process now.
bool IsMappedIntoProcess(const std::string& fragment);

// Caps the size of the files this process writes while it lives (RLIMIT_FSIZE,
// with SIGXFSZ ignored), so that a write fails part way, even for root.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(unsigned long long maxBytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
    // False when the limit could not be set.
    bool Active() const { return active_; }

private:
    unsigned long long oldSoftLimit_ = 0;
    void (*oldHandler_)(int) = nullptr;
    bool active_ = false;
};
