#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "viewer/parallel_load.h"
#include "viewer/text_file.h"

// Reading archives (zip, lzh, 7z, tar and its compressed forms, cab) through libarchive, from
// bytes given by offset, so that nothing of an archive is ever written anywhere.
namespace velmora {

// An archive's bytes: its size, and reads at offsets (from one thread at a time).
struct ArchiveBytes {
    std::uint64_t size = 0;
    ReadAt readAt;
};

// One header of an archive, in the archive's order.
struct ArchiveEntry {
    // Code page 932 bytes: as stored, or converted from the Unicode the archive marks (a
    // character that code page 932 lacks as "〓"). Its parts are separated by "/", without a
    // leading or a trailing one, "." parts left out; empty for a header whose name cannot be
    // used (one that leads out with "..", or none at all).
    std::string path;
    bool folder = false;
    // A regular file (not a folder, a link or a device).
    bool file = false;
    // The size the header states; -1 when it states none.
    std::int64_t size = -1;
};

// What a listing found, with how it read the names, which reading an entry repeats.
struct ArchiveListing {
    std::vector<ArchiveEntry> entries;
    bool cp932Headers = false;
};

// Whether the bytes hold an archive of a format the reader knows (also a damaged one, which is
// then refused when it is read).
bool IsArchive(const ArchiveBytes& bytes);

// Every header of the archive. Fails with a FileOpenFailure naming `path` (kDamaged,
// kUnsupported, kNoMemory) when the archive cannot be read to its end.
ArchiveListing ListArchive(const ArchiveBytes& bytes, const std::string& path);

// What reads an entry: a reader of its bytes, and the size its header states (-1 when none).
using EntryUse = std::function<void(const PieceReader& read, std::int64_t statedSize)>;

// Reads the content of entry `index` of the listing through `use`. The reader refuses, with a
// FileOpenFailure naming `path`, an encrypted entry (kEncrypted), one larger than
// kMaxTextLength (kTooLarge: before reading when its stated size says so, else as soon as it
// grows past it), one that grows past its stated size (kDamaged: a bomb whose header claims
// little is stopped there), and a damaged entry or an unknown method (kDamaged, kUnsupported).
void ReadArchiveEntry(const ArchiveBytes& bytes, const ArchiveListing& listing, std::size_t index,
                      const std::string& path, const EntryUse& use);

// The same for several entries in one pass, `indexes` ascending: `use(k, ...)` reads entry
// indexes[k], whose refusals name pathOf(k). A failure of one entry, or of `use`, goes to
// `failed(k, ...)`, and the reading goes on with the next. `goOn`, when given, is asked before
// each entry: a no ends the reading there.
void ReadArchiveEntries(
    const ArchiveBytes& bytes, const ArchiveListing& listing,
    const std::vector<std::size_t>& indexes, const std::function<std::string(std::size_t)>& pathOf,
    const std::function<void(std::size_t, const PieceReader&, std::int64_t)>& use,
    const std::function<void(std::size_t, std::exception_ptr)>& failed,
    const std::function<bool()>& goOn);

}  // namespace velmora
