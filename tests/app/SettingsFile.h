#pragma once
// The settings file as the program stores it, for tests that put one in place
// before a start and read back what a save or a close left on disk.

#include "foundation/settings/CenWuPeiZhiLei.h"
#include "platform/core/Text.h"
#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Writes an INI text as the program stores it (UTF-16LE with FF FE).
inline void WriteSettingsFile(const std::string& path, const Text& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text.Str()) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    ASSERT_TRUE(WriteWholeFile(path, bytes));
}

// The settings file at path as it is on disk now.
inline std::unique_ptr<CenWuPeiZhiLei> ReadSettingsFile(const std::string& path) {
    auto set = std::make_unique<CenWuPeiZhiLei>();
    set->LoadFromFile(Text::FromUtf8(path), 0);
    return set;
}
