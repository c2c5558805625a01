#pragma once
// Regular expressions over UTF-16 code units (PCRE2, 16-bit library).
//
// Patterns always match case-insensitively (ASCII letters) and in multi-line
// mode: ^ and $ hold at every line start and end, lines ending in CR, LF or
// CR LF. Text is matched as plain code units, so lone surrogates in page text
// never make a match fail; positions are code-unit indices.

#include "platform/core/Text.h"

#include <cstdint>
#include <memory>
#include <vector>

// Code units [Start, End) of a match or group; -1, -1 for a group that took no part.
struct RegexSpan {
    int32_t Start = -1;
    int32_t End = -1;
};

class RegexEngine {
public:
    RegexEngine();
    ~RegexEngine();
    RegexEngine(const RegexEngine&) = delete;
    RegexEngine& operator=(const RegexEngine&) = delete;

    // Compiles the pattern (once: the same pattern again keeps the compiled form).
    // False when the pattern is rejected; the engine then matches nothing until a
    // later Compile succeeds, and ErrorText says why.
    bool Compile(const Text& pattern);
    bool IsCompiled() const;
    const Text& Pattern() const;
    const Text& ErrorText() const;
    // Capturing groups of the compiled pattern (0 when nothing is compiled).
    int GroupCount() const;

    // Every match from left to right. Each match appends GroupCount() + 1 spans to
    // spans (the whole match first). After an empty match the next search starts
    // one code unit further on. False, with spans cleared, when nothing is
    // compiled or the engine gives up on the text (a resource limit).
    bool FindAll(const Text& subject, std::vector<RegexSpan>& spans) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
