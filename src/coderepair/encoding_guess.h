#pragma once

#include <string_view>

// A look at a document's bytes that tells which encoding it seems to be written in, so that
// the window can offer the matching repair. It never converts anything.
namespace velmora::coderepair {

enum class GuessedEncoding { kShiftJis, kEucJp, kIso2022Jp, kUtf8, kUnknown };

// Looks at a bounded sample (the first 256 KiB and a few slices further in), so it costs the
// same on a document of any size. Answers EUC-JP, ISO-2022-JP or UTF-8 only when the sample
// leaves no reasonable doubt: a Shift-JIS text, also one full of half-width katakana or one
// quoting a few bytes of another encoding, is never taken for one of them. kShiftJis when the
// sample reads as code page 932, kUnknown when it reads as nothing (binary data).
GuessedEncoding GuessEncoding(std::string_view text);

}  // namespace velmora::coderepair
