#pragma once
// A system library opened at its first use instead of with the program. The
// start-up needs no HTTP, and loading libcurl (with the twenty libraries it
// brings) and libpsl with the program made the dynamic loader load and
// relocate them before the first window.

#include <string>

class SystemLibrary {
public:
    // Opens the library by its file name with the ABI version ("libcurl.so.4").
    // The library stays loaded for the rest of the process, so the functions
    // found in it never dangle.
    explicit SystemLibrary(const char* soname);

    // Points function at the library's symbol; null (and Error set) when the
    // library or the symbol is missing.
    template <class Function>
    void Find(const char* symbol, Function*& function) {
        function = reinterpret_cast<Function*>(FindSymbol(symbol));
    }

    // True while the library opened and every symbol asked for was found.
    bool Usable() const { return error_.empty(); }
    // Why it is not usable, naming the library ("libcurl.so.4: cannot open
    // shared object file..."); empty while usable.
    const std::string& Error() const { return error_; }
    // Marks a usable library unusable (its own set-up failed).
    void Fail(const std::string& why);

private:
    void* FindSymbol(const char* symbol);

    std::string soname_;
    void* handle_ = nullptr;
    std::string error_;
};
