/*
 * Wraps the PCRE2 16-bit library. Compile builds code with fixed options, stores the capture count
 * and tries JIT compilation. FindAll repeats pcre2_match from a moving offset and copies each
 * ovector into spans. Each thread uses its own match context, which holds its own JIT stack.
 */
#include "platform/os/RegexEngine.h"

// Must be defined before pcre2.h is included, to select the 16-bit function names and types.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {

static_assert(sizeof(PCRE2_UCHAR) == sizeof(char16_t), "PCRE2 16-bit code units");

// One JIT stack per thread: a stack must not be shared by matches running at once.
class JitStack {
public:
    // The stack starts at 32 KB and may grow to 8 MB. If either creation fails, no stack is
    // assigned and matching runs with PCRE2's default stack handling.
    JitStack() {
        stack_ = pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr);
        context_ = pcre2_match_context_create(nullptr);
        if (context_ && stack_) pcre2_jit_stack_assign(context_, nullptr, stack_);
    }
    ~JitStack() {
        if (context_) pcre2_match_context_free(context_);
        if (stack_) pcre2_jit_stack_free(stack_);
    }
    pcre2_match_context* Context() const { return context_; }

private:
    pcre2_jit_stack* stack_ = nullptr;
    pcre2_match_context* context_ = nullptr;
};

pcre2_match_context* ThreadMatchContext() {
    // thread_local: made on a thread's first match and freed when that thread exits.
    thread_local JitStack stack;
    return stack.Context();
}

}  // namespace

struct RegexEngine::Impl {
    pcre2_code* code = nullptr;
    Text pattern;
    Text error;
    int groups = 0;
    bool jit = false;

    // Resetting groups and jit makes a failed Compile report GroupCount 0; the pattern and error
    // text are left for the caller to read.
    void Free() {
        if (code) pcre2_code_free(code);
        code = nullptr;
        groups = 0;
        jit = false;
    }
};

RegexEngine::RegexEngine() : impl_(std::make_unique<Impl>()) {}

RegexEngine::~RegexEngine() { impl_->Free(); }

bool RegexEngine::Compile(const Text& pattern) {
    // Only a successfully compiled identical pattern is reused; a pattern that failed before is
    // compiled again, since code is null.
    if (impl_->code && impl_->pattern == pattern) return true;
    impl_->Free();
    impl_->pattern = pattern;
    impl_->error.Clear();

    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    if (context) pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
    // NEVER_UTF keeps a (*UTF) in a pattern from switching to checked UTF-16,
    // where a lone surrogate in the text would make every match fail.
    // ALT_BSUX reads \uhhhh and \xhh as the script engines do.
    const uint32_t options = PCRE2_CASELESS | PCRE2_MULTILINE | PCRE2_NEVER_UTF | PCRE2_ALT_BSUX;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.Data()), static_cast<PCRE2_SIZE>(pattern.Length()),
                                options, &errorCode, &errorOffset, context);
    if (context) pcre2_compile_context_free(context);
    if (!impl_->code) {
        PCRE2_UCHAR message[256];
        // The buffer size is given in code units. A negative n, an error, leaves the message
        // empty, so the error text is just " at " and the offset.
        int n = pcre2_get_error_message(errorCode, message, sizeof(message) / sizeof(message[0]));
        impl_->error = Text(reinterpret_cast<const char16_t*>(message), n > 0 ? n : 0);
        impl_->error += u" at ";
        impl_->error += Text::FromInt(static_cast<long long>(errorOffset));
        return false;
    }
    uint32_t captures = 0;
    pcre2_pattern_info(impl_->code, PCRE2_INFO_CAPTURECOUNT, &captures);
    impl_->groups = static_cast<int>(captures);
    // Without JIT support the interpreter serves.
    impl_->jit = pcre2_jit_compile(impl_->code, PCRE2_JIT_COMPLETE) == 0;
    return true;
}

bool RegexEngine::IsCompiled() const { return impl_->code != nullptr; }

const Text& RegexEngine::Pattern() const { return impl_->pattern; }

const Text& RegexEngine::ErrorText() const { return impl_->error; }

int RegexEngine::GroupCount() const { return impl_->groups; }

bool RegexEngine::FindAll(const Text& subject, std::vector<RegexSpan>& spans) const {
    spans.clear();
    if (!impl_->code) return false;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(impl_->code, nullptr);
    if (!data) return false;

    const auto* units = reinterpret_cast<PCRE2_SPTR>(subject.Data());
    const auto length = static_cast<PCRE2_SIZE>(subject.Length());
    // One slot more than the group count, for the whole match at index 0.
    const int slots = impl_->groups + 1;
    pcre2_match_context* context = ThreadMatchContext();
    bool ok = true;
    PCRE2_SIZE offset = 0;
    // Using <= lets an empty match at the very end be found: "a*" on "b" matches empty at 0, then
    // again at offset 1, which equals length.
    while (offset <= length) {
        int rc = pcre2_match(impl_->code, units, length, offset, 0, data, context);
        if (rc == PCRE2_ERROR_NOMATCH) break;
        if (rc < 0) {
            ok = false;
            break;
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        for (int g = 0; g < slots; ++g) {
            RegexSpan span;
            // rc counts the pairs set up to the highest group that matched; groups past it, or
            // unset, keep -1, -1.
            if (g < rc && ovector[2 * g] != PCRE2_UNSET) {
                span.Start = static_cast<int32_t>(ovector[2 * g]);
                span.End = static_cast<int32_t>(ovector[2 * g + 1]);
            }
            spans.push_back(span);
        }
        const PCRE2_SIZE start = ovector[0];
        const PCRE2_SIZE end = ovector[1];
        // An empty match moves on by one code unit, as the script engines do.
        offset = end > start ? end : start + 1;
    }
    pcre2_match_data_free(data);
    // On an engine error, spans from earlier matches are dropped too.
    if (!ok) spans.clear();
    return ok;
}
