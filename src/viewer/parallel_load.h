#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "viewer/document_text.h"

namespace velmora {

// Reads `count` bytes of the file at `offset` into `into` and returns how many it read: fewer
// only when the file ended early or a read failed. May run on several threads at once.
using ReadAt = std::function<std::size_t(char* into, std::size_t count, std::uint64_t offset)>;

// How far a load has come: the file's bytes read so far out of its size. Called on the
// calling thread only, now and then.
using LoadProgress = std::function<void(std::uint64_t read, std::uint64_t size)>;

// Cuts [0, size) into `ranges` parts of about equal size: the offsets between them, ascending.
std::vector<std::uint64_t> EvenCuts(std::uint64_t size, unsigned ranges);

// The document text of a file of `size` bytes (at most kMaxTextLength) whose bytes `readAt`
// gives, the same as the one-thread loader makes of them: CR LF stays, a lone CR and a lone LF
// become CR LF, NUL bytes are dropped, and the line starts are recorded. The ranges between
// `cuts` are each read by a thread of their own straight into the text's buffer; a CR at the
// end of one range and an LF at the start of the next are one break. A text that needs changes
// is measured range by range first and then written at the computed offsets, reading the file
// again, so its peak memory stays near the text's size.
// Fails with a FileOpenFailure naming `path` when a read gives fewer bytes than asked (the file
// shrank, or a read failed: FileUnreadFailure) or the text would be longer than kMaxTextLength
// (kTooLarge). A failure in
// any range, of any type, reaches the caller as it was thrown, once every thread has ended.
DocumentText ReadTextInRanges(const std::string& path, std::uint64_t size, const ReadAt& readAt,
                              const std::vector<std::uint64_t>& cuts, const LoadProgress& progress = {});

}  // namespace velmora
