#pragma once
// Limits on buffers and structures fed by outside input, kept in one place so
// they can be reviewed together.

// Deepest nesting of objects and arrays the JSON reader follows; a deeper
// reply is refused as a whole instead of overflowing the stack.
constexpr int JsonMaxNestingDepth = 512;
