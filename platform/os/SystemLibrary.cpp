/*
 * Opens a shared library with dlopen and looks up its symbols with dlsym. Only the first failure
 * is kept, prefixed with the library's name, so Usable stays false once anything has failed.
 */
#include "platform/os/SystemLibrary.h"

#include <dlfcn.h>

SystemLibrary::SystemLibrary(const char* soname) : soname_(soname) {
    // Local binding: the library's symbols do not join the program's.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        // dlerror can return null, so a plain message naming the library takes its place.
        error_ = why ? why : soname_ + ": cannot be opened";
    }
}

void* SystemLibrary::FindSymbol(const char* symbol) {
    if (!handle_) return nullptr;
    void* found = dlsym(handle_, symbol);
    // A later missing symbol leaves the earlier error as it is.
    if (!found && error_.empty()) error_ = soname_ + ": no symbol " + symbol;
    return found;
}

void SystemLibrary::Fail(const std::string& why) {
    if (error_.empty()) error_ = soname_ + ": " + why;
}
