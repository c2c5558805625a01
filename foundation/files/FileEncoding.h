#pragma once
// The encodings a text file is written in (WriteEncodedFile): UTF-8 with or
// without a byte-order mark, or GBK, the system's "ANSI" code page.

enum class FileEncoding { Utf8WithMark, Utf8, Gbk };
