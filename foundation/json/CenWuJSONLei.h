#pragma once
// A lenient JSON document that keeps the source as written and answers two
// questions about the node at a path: its text and its number of children.
//
// Paths: member names separated by "."; array items (or members by position) as
// "[n]"; "name->k" is the k-th member of that name (from 0); "#46#" stands for a
// dot inside a name; a leading "//" is dropped when more segments follow.

#include "foundation/json/CenWuJSONJieDian.h"
#include "platform/core/Arrays.h"
#include "platform/core/Mutex.h"

#include <cstdint>

class CenWuJSONLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuJSONLei, ObjectBase)
public:
    CenWuJSONLei() = default;
    using ObjectBase::Load;

    // Parses the text into the root and returns its kind: 2 when the last
    // top-level container was an object, 3 an array, 0 when there was none.
    // An empty text counts as "{}" (and the caller's text becomes "{}"). Text
    // around the top-level brackets is skipped; nothing is ever rejected, except
    // nesting deeper than kMaxJsonNestingDepth, or quoting so broken that the
    // pieces would copy more than kMaxJsonCopiesPerChar characters per character
    // of the text; these leave the document empty and return 0.
    int32_t Load(Text& text);
    int32_t Load(const Text& text);

    // The text of the node at the path (a string value without its quotes, any
    // other node as compact JSON); empty when the path leads nowhere. found, when
    // given, receives the node or null; elapsedMs the milliseconds the call took.
    Text GetText(const Text& path, CenWuJSONJieDian** found = nullptr, int64_t* elapsedMs = nullptr) const;
    // Children of the node at the path; 0 for a value or a path that leads nowhere.
    int GetChildCount(const Text& path) const;

    // The node at the path, null when it leads nowhere.
    CenWuJSONJieDian* FindNode(const Text& path) const;
    // As FindNode, but the shared empty node instead of null; found (when given)
    // receives a node that was found.
    CenWuJSONJieDian* FindNodeLocked(const Text& path, CenWuJSONJieDian** found = nullptr) const;
    static void SplitPath(const Text& path, TextArray& segments);

    const CenWuJSONJieDian& Root() const { return root_; }

protected:
    void CopyFrom(const CenWuJSONLei& o);
    // A document equals only itself.
    bool SameAs(const CenWuJSONLei& o) const;

private:
    int32_t ParseContainer(int32_t start, CenWuJSONJieDian& node, int depth);
    Text TakeSlice(int32_t from, int32_t to);
    CenWuJSONJieDian* LookUpSegment(CenWuJSONJieDian& node, const Text& segment) const;

    // mutable: lookups hand out children of the root for callers to read.
    mutable CenWuJSONJieDian root_;
    Text source_;
    // Set when the reply nests too deep or its pieces would copy too much.
    bool refused_ = false;
    int64_t copied_ = 0;
    int64_t copyBudget_ = 0;

    // The tree and the source are copied; the rest is the working state of
    // one parse.
    static constexpr auto Fields() {
        constexpr unsigned use = kFieldCopied | kFieldSameObjectOnly;
        return FieldList(Field<use>(&ThisClass::root_), Field<use>(&ThisClass::source_),
                         Field<kFieldUnused>(&ThisClass::refused_), Field<kFieldUnused>(&ThisClass::copied_),
                         Field<kFieldUnused>(&ThisClass::copyBudget_));
    }
};

// The node every lookup that finds nothing hands out: empty, with its null flag
// set. Lives until the process ends.
CenWuJSONJieDian& JsonEmptyNode();
// Guards the preparation of JsonEmptyNode.
Mutex& JsonPackageLock();
