#pragma once
// The regular-expression object: always case-insensitive, multi-line and global.
//
// Compile a pattern once, then Replace every match in a text, or Execute the
// pattern and read each match's text, position and first group. Failures are
// never reported: a rejected pattern, or a call before Compile, gives an empty
// text from Replace and 0 from Execute; an index out of range gives an empty
// text and position 0. Copies share the engine, the last match list and the
// lock, so a copy that compiles another pattern changes the original's too.

#include "platform/core/FieldTable.h"
#include "platform/core/Mutex.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <memory>

class RegexEngine;

class CenWuZhengZeBiaoDaShiLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuZhengZeBiaoDaShiLei, ObjectBase)
public:
    CenWuZhengZeBiaoDaShiLei() = default;

    // Creates the engine on first use and sets the pattern; 1 when the engine
    // exists. A pattern the engine rejects is not reported here.
    int32_t Compile(const Text& pattern);
    // The text with every match replaced. In the replacement "$&" is the match,
    // "$1" to "$99" a group (two digits when that group exists, else one),
    // "$`" and "$'" the text before and after the match, "$$" a dollar sign; any
    // other "$" stays as written.
    Text Replace(const Text& text, const Text& replacement) const;
    // Finds all matches and keeps them for GetMatch/GetSubMatch; their number.
    int32_t Execute(const Text& text);
    // Text of match index of the last Execute; position (when given) gets its
    // code-unit index in the executed text.
    Text GetMatch(int32_t index, int32_t* position = nullptr) const;
    // Text of the first captured group of match index.
    Text GetSubMatch(int32_t index) const;

    // 1 once the engine object exists.
    int32_t Created() const { return created_; }

protected:
    void CopyFrom(const CenWuZhengZeBiaoDaShiLei& o);
    // An object equals only itself.
    bool SameAs(const CenWuZhengZeBiaoDaShiLei& o) const;

private:
    struct MatchList;
    std::shared_ptr<RegexEngine> regexp_;
    std::shared_ptr<const MatchList> matches_;
    Mutex lock_;
    int32_t created_ = 0;

    // Copies share the engine, the match list and the lock (see above).
    static constexpr auto Fields() {
        constexpr unsigned use = kFieldCopied | kFieldSameObjectOnly;
        return FieldList(Field<use>(&ThisClass::regexp_), Field<use>(&ThisClass::matches_),
                         Field<use>(&ThisClass::lock_), Field<use>(&ThisClass::created_));
    }
};
