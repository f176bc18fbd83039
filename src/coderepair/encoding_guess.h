#pragma once

#include <string_view>

// A look at a document's bytes that tells which encoding it seems to be written in, so that
// the window can offer the matching repair. It never converts anything.
namespace velmora::coderepair {

enum class GuessedEncoding { kShiftJis, kEucJp, kIso2022Jp, kUtf8, kUtf16, kBinary, kUnknown };

// Looks at a bounded sample (the first 256 KiB of the document `text` and a few slices further
// in, and `raw`, the first bytes of its file as they are on disk), so it costs the same on a
// document of any size. kUtf16 when `raw` reads as UTF-16 (utf16_guess.h); else kBinary when
// `raw` holds a NUL byte or the document's head is mostly control bytes. Answers EUC-JP,
// ISO-2022-JP or UTF-8 only when the sample leaves no reasonable doubt: it must hold enough
// characters of the encoding (a text of a few characters tells nothing), and where it also
// reads as Shift-JIS, the other reading must be the likelier one: a Shift-JIS text, also a
// short one or one full of half-width katakana or one quoting a few bytes of another
// encoding, is never taken for one of them. kShiftJis when the sample reads as code page 932,
// kUnknown when it reads as nothing (binary data without NUL bytes).
GuessedEncoding GuessEncoding(std::string_view text, std::string_view raw = {});

}  // namespace velmora::coderepair
