/*
 * Parses JSON leniently into a node tree and answers path lookups on it. Load keeps the source and
 * calls ParseContainer once per top-level bracket. ParseContainer walks the characters, recursing
 * into nested containers and cutting names and values out with TakeSlice, which counts copied
 * characters against a budget. Hitting the depth limit or the budget sets refused_, which unwinds
 * every call and empties the root. A lookup splits a path into segments and descends from the
 * root; a miss ends on the shared empty node, which is prepared under the package lock.
 */
#include "foundation/json/CenWuJSONLei.h"

#include "foundation/text/TextFunctions.h"
#include "platform/core/Limits.h"
#include "platform/os/Clock.h"

CENWU_IMPLEMENT_CLASS(CenWuJSONLei, u"CenWuJSON_package.CenWuJSONLei")

CenWuJSONJieDian& JsonEmptyNode() {
    static CenWuJSONJieDian node;
    return node;
}

Mutex& JsonPackageLock() {
    static Mutex lock;
    return lock;
}

namespace {

// Hands out the shared empty node, reset to empty whenever its null flag is clear.
CenWuJSONJieDian* PreparedEmptyNode() {
    CenWuJSONJieDian& node = JsonEmptyNode();
    MutexLocker lock(JsonPackageLock());
    if (!node.IsNullObject()) {
        node.Reset();
        node.SetNullObject(true);
    }
    return &node;
}

}  // namespace

void CenWuJSONLei::CopyFrom(const CenWuJSONLei& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuJSONLei::SameAs(const CenWuJSONLei& o) const { return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o); }

int32_t CenWuJSONLei::Load(const Text& text) {
    Text copy(text);
    return Load(copy);
}

int32_t CenWuJSONLei::Load(Text& text) {
    if (text.IsEmpty()) text = u"{}";
    // "-1" reparses whatever source the document still holds (none after a Load).
    if (!(text == u"-1")) source_ = text;
    root_.Reset();
    root_.Name = u"JSON";
    refused_ = false;
    copied_ = 0;
    // The budget allows kMaxJsonCopiesPerChar copied characters per source character, plus one so
    // that a zero-length source still gets a nonzero budget.
    copyBudget_ = (static_cast<int64_t>(source_.Length()) + 1) * kMaxJsonCopiesPerChar;

    int32_t pos = -1;
    // The first bracket after pos stays the same while pos has not reached it, so
    // it is searched again only then: a reply with many stray '}' or ']' before
    // its first bracket is not scanned once per stray character.
    int next = -1;
    for (;;) {
        if (next <= pos) next = source_.FindAnyOf(u"{[", pos + 1);
        if (next < 0 || pos + 1 >= source_.Length()) break;
        // Every top-level container parses into the same root, so the root's kind is the last
        // container's and later members are appended after earlier ones; a stray closer returns
        // its own index, and parsing resumes after it.
        pos = ParseContainer(pos, root_, 1);
        if (refused_) break;
    }
    source_.Clear();
    if (refused_) {
        root_.Reset();
        root_.Name = u"JSON";
    }
    return root_.Kind;
}

Text CenWuJSONLei::TakeSlice(int32_t from, int32_t to) {
    if (from < 0) from = 0;
    if (to >= source_.Length()) to = source_.Length() - 1;
    if (to < from) return Text();
    // Broken quoting can start every piece at the same old quote; copying those
    // overlapping pieces would grow with the square of the reply.
    copied_ += to - from + 1;
    // Characters are counted before trimming, so the slice 5..9 adds 5 however much whitespace it
    // holds.
    if (copied_ > copyBudget_) {
        refused_ = true;
        return Text();
    }
    return source_.Mid(from, to - from + 1).Trimmed();
}

// Parses the container whose opener is the first bracket after start into node. It returns the
// index of that container's closer, of a stray closer met before any opener, or of the last index
// reached when the source runs out. For {"a":1,"b":"x"} the children are "a" with 1 (kind 0) and
// "b" with "x" still quoted (kind 1), the names keeping their quotes.
int32_t CenWuJSONLei::ParseContainer(int32_t start, CenWuJSONJieDian& node, int depth) {
    const char16_t* s = source_.Data();
    const int32_t length = source_.Length();
    int32_t mark = -1;            // the opening bracket, later the last delimiter acted on
    int32_t quoteStart = -1;
    char16_t quoteChar = 0;
    bool inString = false;
    bool namePending = false;
    Text pendingName;
    bool afterNested = false;
    int32_t last = start;

    auto append = [&node](const Text& name, const Text& value, int32_t kind) {
        CenWuJSONJieDian& child = node.AppendChild();
        child.Name = name;
        child.Value = value;
        child.Kind = kind;
    };

    int32_t i = start + 1;
    while (i < length) {
        if (refused_) return length;
        const char16_t c = s[i];
        last = i;
        if (c == u'\\') {
            // The escaped character is skipped with it, inside or outside strings.
            last = i + 1;
            i += 2;
            continue;
        }
        if ((c == u'{' || c == u'[') && !inString) {
            if (mark < 0) {
                node.Kind = c == u'{' ? 2 : 3;
                mark = i;
                ++i;
                continue;
            }
            if (depth >= kMaxJsonNestingDepth) {
                refused_ = true;
                return length;
            }
            CenWuJSONJieDian& child = node.AppendChild();
            if (namePending) {
                child.Name = pendingName;
                namePending = false;
            }
            afterNested = true;
            // Starting the child at i - 1 makes this bracket the first character it examines, so
            // the bracket becomes the child's own opener; a pending name was already given to the
            // child above.
            int32_t end = ParseContainer(i - 1, child, depth + 1);
            if (refused_) return length;
            last = end;
            i = end + 1;
            continue;
        }
        if (mark < 0) {
            // A closer before any opener is a stray one, and its index is returned so Load can
            // move past it.
            if (c == u'}' || c == u']') return i;
            ++i;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            // quoteStart stays set after the closing quote until the next delimiter resets it, so
            // another quote in between slices from that same opening quote.
            if (quoteStart < 0) {
                quoteStart = i;
                quoteChar = c;
                inString = true;
            } else if (c == quoteChar) {
                inString = false;
                // A quoted string that closes while a name is pending is that member's value;
                // otherwise it becomes the pending name, or an array item once a comma follows.
                if (namePending) {
                    append(pendingName, TakeSlice(quoteStart, i), 1);
                    namePending = false;
                } else {
                    pendingName = TakeSlice(quoteStart, i);
                    namePending = true;
                }
            }
            ++i;
            continue;
        }
        if (inString || (c != u',' && c != u':' && c != u']' && c != u'}')) {
            ++i;
            continue;
        }

        // A delimiter.
        const bool quoted = quoteStart >= 0;
        const bool closes = c == u']' || c == u'}';
        int32_t u = i;
        bool take = true;
        if (c == u':') {
            // After a quoted name, the colon only moves mark past it. After an unquoted name, mark
            // stays put, so the take step slices the name from mark + 1 to just before the colon.
            u = namePending ? i : mark;
        } else if (afterNested) {
            // A comma or closer right after a nested container only moves mark, since the
            // container is already a child.
            u = namePending ? mark : i;
        } else if (!namePending) {
            // An unquoted array item, such as 2 in [1, 2], runs from after mark to before the
            // delimiter; blank items are dropped.
            if (!quoted && mark < i - 1) {
                Text item = TakeSlice(mark + 1, i - 1);
                if (!item.IsEmpty()) append(Text(), item, 0);
            }
            u = i;
            if (!quoted) take = false;
        } else if (quoted) {
            // A quoted string standing alone, such as an array item.
            append(Text(), pendingName, 1);
            namePending = false;
            u = i;
        } else {
            // A pending name with an unquoted value, as in "k": 5 or k: 5, goes to the take step,
            // which appends it.
            u = -2;  // straight to the take step
        }

        if (u != -2) {
            mark = u;
            if (quoted) {
                quoteStart = -1;
                inString = false;
                if (!closes) {
                    ++i;
                    continue;
                }
                take = false;
            }
            if (afterNested) {
                afterNested = false;
                take = false;
            }
        }
        if (take) {
            if (namePending) {
                namePending = false;
                // An empty value, as in "k":}, drops the name, while whitespace alone still
                // appends an empty value.
                if (mark + 1 <= i - 1) append(pendingName, TakeSlice(mark + 1, i - 1), 0);
            } else {
                // Only the colon after an unquoted name reaches here with no name pending.
                pendingName = TakeSlice(mark + 1, i - 1);
                namePending = true;
            }
            mark = i;
        }
        if (closes) return i;
        ++i;
    }
    // The source ended before the closing bracket; a pending name is dropped.
    return last;
}

void CenWuJSONLei::SplitPath(const Text& path, TextArray& segments) {
    segments.Clear();
    Text p(path);
    // The loop starts at 1, so a leading '[' gets no dot; "a[2].b" becomes "a.[2].b", which yields
    // a, [2] and b.
    for (int i = 1; i < p.Length(); ++i) {
        if (p[i] == u'[' && p[i - 1] != u'.' && p[i - 1] != u'\\') {
            p.Insert(i, u".");
            ++i;  // past the '['
        }
    }
    if (p.IsEmpty()) return;
    TextArray parts = p.Split(u".", true, false);
    for (Text& part : parts) part = part.Replace(u"#46#", u".");
    // A lone leading "//" segment is dropped and "//a" becomes "a", but only when another segment
    // follows.
    if (parts.Count() >= 2 && parts[0].StartsWith(u"//")) {
        if (parts[0] == u"//")
            parts.RemoveAt(0);
        else
            parts[0] = parts[0].Mid(2);
    }
    segments = std::move(parts);
}

CenWuJSONJieDian* CenWuJSONLei::LookUpSegment(CenWuJSONJieDian& node, const Text& segment) const {
    if (!segment.IsEmpty() && segment.First() == u'[' && segment.Last() == u']') {
        // The position counts every child, named or not, so "[1]" is the second child.
        int64_t index = LeadingInteger(segment.Mid(1));
        if (index >= 0 && index < node.ChildCount()) return node.ChildAt(static_cast<int>(index));
        return PreparedEmptyNode();
    }
    Text key = segment;
    int64_t wanted = 0;
    int arrow = FindArrowMarker(segment);
    if (arrow >= 0) {
        key = segment.Left(arrow);
        // For "item->1" the key is item and wanted is 1, which means the second child whose
        // unquoted name is item; a negative count matches nothing.
        wanted = LeadingInteger(segment.Mid(arrow + 2).Trimmed());
    }
    if (wanted >= 0) {
        int64_t seen = 0;
        for (int i = 0; i < node.ChildCount(); ++i) {
            CenWuJSONJieDian* child = node.ChildAt(i);
            if (JsonNameEquals(child->Name, key) && seen++ == wanted) return child;
        }
    }
    return PreparedEmptyNode();
}

CenWuJSONJieDian* CenWuJSONLei::FindNode(const Text& path) const {
    TextArray segments;
    SplitPath(path, segments);
    CenWuJSONJieDian* node = &root_;
    for (const Text& segment : segments) {
        node = LookUpSegment(*node, segment);
        // Identity with the shared empty node is what marks a miss.
        if (node == &JsonEmptyNode()) return nullptr;
    }
    return node;
}

CenWuJSONJieDian* CenWuJSONLei::FindNodeLocked(const Text& path, CenWuJSONJieDian** found) const {
    CenWuJSONJieDian* node = FindNode(path);
    if (!node) return PreparedEmptyNode();
    if (found) *found = node;
    return node;
}

Text CenWuJSONLei::GetText(const Text& path, CenWuJSONJieDian** found, int64_t* elapsedMs) const {
    int64_t started = elapsedMs ? static_cast<int64_t>(GetTickCount64()) : 0;
    CenWuJSONJieDian* node = FindNode(path);
    if (found) *found = node;
    Text result = node ? node->ToText() : Text();
    if (elapsedMs) *elapsedMs = static_cast<int64_t>(GetTickCount64()) - started;
    return result;
}

int CenWuJSONLei::GetChildCount(const Text& path) const {
    // Relies on FindNodeLocked never returning null.
    return FindNodeLocked(path)->ChildCount();
}
