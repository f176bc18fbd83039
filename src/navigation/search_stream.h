#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "navigation/case_fold.h"
#include "viewer/document_text.h"
#include "viewer/text_file.h"

namespace velmora {

// Tells whether a file's content, arriving piece by piece as it is read, holds a search key in
// the text that loading the file into a viewer makes of it: line breaks made CR LF, NUL bytes
// dropped, and an occurrence counting only when it begins and ends on character boundaries.
// It holds only the unsearched tail of the text, so the file never needs to be in memory whole.
class StreamTextSearch {
public:
  // With `ignoreCase`, an occurrence is one whose characters match the key's with either
  // case of each letter (case_fold).
  explicit StreamTextSearch(std::string_view key, bool ignoreCase = false);

  // Takes the next piece of the file's bytes as stored. Returns whether the key has been
  // found; once it has, further pieces are ignored.
  bool Feed(std::string_view piece);
  // The same without a copy: the reader reads up to `size` bytes straight to the place that
  // Room gives, then hands over the `count` bytes it read there with Commit.
  char* Room(std::size_t size);
  bool Commit(std::size_t count);
  // The file has ended. Returns whether the key has been found.
  bool Finish();

  bool Found() const { return found_; }

private:
    // An index into the window: the window holds a file's text, not a viewer's document.
    using Index = std::int64_t;

    // Brings the `count` bytes that were just placed at the window's end into text form.
    void TakeAppended(std::size_t count);
    // Looks for occurrences that lie wholly before `limit` (an index into the window).
    void SearchBefore(Index limit);
    bool OnBoundaries(Index hit) const;
    bool IsCharBoundary(Index p) const;
    // Drops the bytes that no later occurrence can begin in, keeping a character boundary at
    // the window's start.
    void DropSearchedBytes();

    std::uint8_t At(Index p) const { return static_cast<std::uint8_t>(window_.Data()[p]); }
    Index Size() const { return static_cast<Index>(window_.Size()); }

    std::string key_;
    std::optional<case_fold::FoldedKey> folded_;
    // A key without CR and LF matches the same places, on the same character boundaries, in
    // the stored bytes as in their CR LF form (CR and LF always stand alone as characters), so
    // only the NUL bytes need dropping. Only a key that holds a line break needs the full form.
    bool normalize_;
    LineBreakNormalizer normalizer_;
    // The unsearched tail of the text; a character begins at its first byte.
    ByteBuffer window_;
    // Where in the window the next occurrence may begin.
    Index searchFrom_ = 0;
    // A character boundary in the window, at or before searchFrom_; walks over characters go on
    // from here instead of going back over the same bytes.
    mutable Index knownBoundary_ = 0;
    bool found_ = false;
};

}  // namespace velmora
