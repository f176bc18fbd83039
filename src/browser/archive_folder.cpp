/*
 * Treats an archive file on disk as a folder: finds where a path enters an archive, splits off the
 * inner path, and answers what lies there, which names it holds and what its files contain. The
 * reading functions open the archive, take its listing from ListArchiveFile, look the inner path
 * up in that listing and pass the entry's index to the archive reader, which finds the entry again
 * by position alone. Listing and reading therefore use the same OpenedArchive. The last listing is
 * the only state shared between calls; a mutex guards it and callers get copies.
 */
#include "browser/archive_folder.h"

#include <algorithm>
#include <array>
#include <exception>
#include <mutex>
#include <set>
#include <utility>

#include "browser/archive_reader.h"
#include "browser/folder_entries.h"
#include "browser/name_order.h"
#include "browser/path_rules.h"
#include "platform/failure.h"
#include "viewer/cp932.h"
#include "viewer/file_status.h"
#include "viewer/text_file.h"
#include "viewer/unshared_file.h"

namespace velmora {
namespace {

// An archive file opened unshared, as every file the window reads, for as long as it is read.
struct OpenedArchive {
    explicit OpenedArchive(const std::string& path) : file(path) {
        // A negative size counts as 0, since the cast to unsigned would otherwise make it huge.
        bytes.size = static_cast<std::uint64_t>(std::max(file.Size(), 0LL));
        // The callback holds `this`, so an OpenedArchive must stay where it was built: in a copied
        // or moved one, `readAt` would still point at the old object's file.
        bytes.readAt = [this](char* into, std::size_t count, std::uint64_t offset) {
            return file.ReadAt(into, count, offset);
        };
    }
    UnsharedFile file;
    ArchiveBytes bytes;
};

// ASCII letters only; other bytes pass unchanged, whatever the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `suffix` must be in lower case already, as only the name's letters are lowered. A name no longer
// than the suffix fails, so a file called just ".zip" has no archive name. The "." that starts a
// suffix cannot be the second byte of a code page 932 character, so a match never begins inside
// one.
bool EndsWithLower(std::string_view name, std::string_view suffix) {
    if (name.size() <= suffix.size()) return false;
    const std::string_view tail = name.substr(name.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(),
                      [](char a, char b) { return Lower(a) == b; });
}

// The inner path with the system's separators, and back.
std::string NativeInner(std::string_view inner) {
    std::string native(inner);
    // A plain replacement will do in this direction: "/" is never the second byte of a code page
    // 932 character.
    if constexpr (paths::kNative == paths::Style::Windows)
        std::replace(native.begin(), native.end(), '/', '\\');
    return native;
}

std::string InnerOf(std::string_view native) {
    std::string inner(native);
    // On other systems "\" is an ordinary byte of a name and stays. On Windows the walk goes by
    // whole characters: 表 is 0x95 0x5C, and changing its second byte would break the name in two.
    if constexpr (paths::kNative == paths::Style::Windows) {
        // A "\" that is the second byte of a two-byte character separates nothing.
        for (std::size_t i = 0; i < inner.size();
             i += static_cast<std::size_t>(cp932::CharLength(inner, i)))
            if (inner[i] == '\\') inner[i] = '/';
    }
    return inner;
}

// Whether `path` lies directly in `folder` ("" for the top): the part after it, or nullopt.
std::optional<std::string_view> DirectlyIn(std::string_view path, std::string_view folder) {
    if (!folder.empty()) {
        // The "/" after the folder's name must be checked too, or "ab/c" would count as lying in
        // "a". The path must also go on after that "/", so the folder's own entry gives nullopt.
        if (path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
            path[folder.size()] != '/')
            return std::nullopt;
        // What is left may still have several parts: "a/b/c" in "a" gives "b/c", and
        // ReadArchiveFolder takes the first part as a folder.
        path.remove_prefix(folder.size() + 1);
    }
    if (path.empty()) return std::nullopt;
    return path;
}

// The listing of an archive, kept for as long as the archive keeps its size and time: entering
// a folder reads the listing several times (folders, files, the no-file state's re-reading),
// and a compressed tar is decompressed whole for each. Only the last archive is kept.
ArchiveListing ListArchiveFile(const OpenedArchive& opened, const std::string& archive) {
    struct Kept {
        std::string archive;
        FileStatus status;
        ArchiveListing listing;
    };
    static std::mutex mutex;
    static Kept kept;
    // The status is taken before the listing is made. If the file changes in between, the older
    // status is kept with the listing, and the next call sees a difference and lists again.
    const FileStatus status = StatusOf(archive);
    {
        const std::lock_guard lock(mutex);
        // The path is compared as text, so another spelling of the same file's path is listed
        // anew. The listing is copied out while the lock is still held.
        if (status.kind == FileStatus::Kind::kFile && kept.archive == archive &&
            kept.status == status)
            return kept.listing;
    }
    // Listing runs outside the lock, so a long decompression does not hold up other threads. Two
    // threads may then list the same archive at once; both results are complete and the later one
    // is kept.
    ArchiveListing listing = ListArchive(opened.bytes, archive);
    // A status the system cannot give keeps nothing.
    if (status.kind == FileStatus::Kind::kFile) {
        const std::lock_guard lock(mutex);
        kept = {archive, status, listing};
    }
    return listing;
}

Failure NoSuchFolder(const ArchivePath& folder) {
    return Failure(FolderErrorMessage(ShownPath(folder), RefusalCause(OpenRefusal::kMissing)));
}

// The entry that a file's path names: the last of that path, as unpacking would leave it.
std::optional<std::size_t> FileEntry(const ArchiveListing& listing, std::string_view inner) {
    // Goes from the end, so that of several entries with one path the last is found. `i-- > 0`
    // tests before it decrements, which lets the unsigned index stop after 0 and makes an empty
    // listing end at once.
    for (std::size_t i = listing.entries.size(); i-- > 0;)
        if (listing.entries[i].file && listing.entries[i].path == inner) return i;
    return std::nullopt;
}

bool HoldsFolder(const ArchiveListing& listing, std::string_view inner) {
    // The top exists even in an archive without entries.
    if (inner.empty()) return true;
    for (const ArchiveEntry& entry : listing.entries) {
        const std::string_view path = entry.path;
        if (path == inner && entry.folder) return true;
        // An entry below the folder proves it: "a/b/c.txt" makes both "a" and "a/b" folders
        // without entries of their own. The "/" test keeps "ab/c" from proving "a".
        if (path.size() > inner.size() && path.compare(0, inner.size(), inner) == 0 &&
            path[inner.size()] == '/')
            return true;
    }
    return false;
}

// The entry of a file, refused as a load refuses what it cannot open.
std::size_t FileEntryOrRefuse(const ArchiveListing& listing, const ArchivePath& file) {
    // The file is looked for first, so a path that is both a file and a folder is read as the
    // file.
    if (const std::optional<std::size_t> index = FileEntry(listing, file.inner)) return *index;
    throw FileOpenFailure(ShownPath(file), HoldsFolder(listing, file.inner)
                                               ? OpenRefusal::kFolder
                                               : OpenRefusal::kMissing);
}

}  // namespace

bool HasArchiveName(std::string_view name) {
    // Suffixes are in lower case, as EndsWithLower requires. A compressed tar needs its full
    // double suffix or a short form; "notes.gz" is not taken for an archive.
    static constexpr std::array<std::string_view, 13> kSuffixes = {
        ".zip",     ".lzh",  ".lha", ".7z",     ".tar", ".tar.gz", ".tgz",
        ".tar.bz2", ".tbz2", ".tbz", ".tar.xz", ".txz", ".cab"};
    return std::any_of(kSuffixes.begin(), kSuffixes.end(),
                       [name](std::string_view s) { return EndsWithLower(name, s); });
}

bool IsArchiveFile(const std::string& path) {
    // The name is tested first, so files with other names are never opened here.
    if (!HasArchiveName(paths::LastComponent(path))) return false;
    try {
        OpenedArchive opened(path);
        return IsArchive(opened.bytes);
    } catch (const Failure&) {
        // A file that cannot be opened is no folder to enter; it stays a file of the list.
        return false;
    }
}

std::optional<ArchivePath> FindArchivePath(const std::string& path) {
    switch (KindOnDisk(path)) {
        // A real folder on disk wins whatever its name: a folder called "x.zip" is browsed as a
        // plain folder.
        case PathKind::Folder:
            return std::nullopt;
        case PathKind::Other:
            if (IsArchiveFile(path)) return ArchivePath{path, {}};
            return std::nullopt;
        case PathKind::Missing:
            break;
    }
    // The deepest folder on the way that exists on disk decides: an archive file there holds
    // the rest of the path.
    const std::vector<paths::PathLevel> levels = paths::PathLevels(path);
    // Begins at the last level but one, since the whole path was just found missing, and goes up
    // to the first level. With four levels it tries indexes 2, 1 and 0.
    for (std::size_t j = levels.size(); j-- > 1;) {
        const std::string& level = levels[j - 1].path;
        const PathKind kind = KindOnDisk(level);
        if (kind == PathKind::Missing) continue;
        // The first existing level ends the search either way. If it is a folder or an ordinary
        // file, the path is simply missing, and levels further up cannot change that.
        if (kind == PathKind::Folder || !IsArchiveFile(level)) return std::nullopt;
        // An archive is never a root: one separator stands between it and the rest.
        return ArchivePath{
            level, InnerOf(std::string_view(path).substr(std::min(level.size() + 1, path.size())))};
    }
    return std::nullopt;
}

std::optional<ArchivePath> FindPathInArchive(const std::string& path) {
    std::optional<ArchivePath> place = FindArchivePath(path);
    // An empty inner path means the archive file itself, which the caller reads from disk.
    if (place && place->inner.empty()) return std::nullopt;
    return place;
}

std::string ShownPath(const ArchivePath& place) {
    return place.inner.empty() ? place.archive
                               : paths::JoinFileName(place.archive, NativeInner(place.inner));
}

PathKind KindInArchive(const ArchivePath& place) {
    OpenedArchive opened(place.archive);
    const ArchiveListing listing = ListArchiveFile(opened, place.archive);
    // Folders are tested first here, so a path that is both a folder and a file is shown as a
    // folder. Entries that are neither, such as links, come out as Missing unless something lies
    // below them.
    if (HoldsFolder(listing, place.inner)) return PathKind::Folder;
    return FileEntry(listing, place.inner) ? PathKind::Other : PathKind::Missing;
}

ArchiveFolderNames ReadArchiveFolder(const ArchivePath& folder) {
    OpenedArchive opened(folder.archive);
    const ArchiveListing listing = ListArchiveFile(opened, folder.archive);
    if (!HoldsFolder(listing, folder.inner)) throw NoSuchFolder(folder);
    ArchiveFolderNames names;
    // Folders come from the entries' paths also where the archive stores no folder entries.
    std::set<std::string_view> folders;
    // Both sets hold views into `listing`, which must outlive them; the names are copied into
    // strings at the end. The sets also drop duplicates, such as a file stored twice or a folder
    // named by many entries.
    std::set<std::string_view> files;
    for (const ArchiveEntry& entry : listing.entries) {
        const std::optional<std::string_view> rest = DirectlyIn(entry.path, folder.inner);
        if (!rest) continue;
        const std::size_t slash = rest->find('/');
        // For the top, "a/b.txt" gives the folder "a" by its slash. A folder entry "a" has no
        // slash, and substr(0, npos) then takes the whole name. Entries that are neither file nor
        // folder are left out.
        if (slash != std::string_view::npos || entry.folder)
            folders.insert(rest->substr(0, slash));
        else if (entry.file)
            files.insert(*rest);
    }
    names.folders.assign(folders.begin(), folders.end());
    names.files.assign(files.begin(), files.end());
    SortNames(names.folders);
    SortNames(names.files);
    return names;
}

LoadedFile ReadArchiveText(const ArchivePath& file, const LoadProgress& progress) {
    const std::string shown = ShownPath(file);
    try {
        OpenedArchive opened(file.archive);
        const ArchiveListing listing = ListArchiveFile(opened, file.archive);
        const std::size_t index = FileEntryOrRefuse(listing, file);
        LoadedFile loaded;
        ReadArchiveEntry(
            opened.bytes, listing, index, shown, [&](const PieceReader& read, std::int64_t stated) {
                // The reader gives -1 when the archive states no size. That becomes 0 here, so
                // `progress` gets a total of 0 for such an entry, and the total is no safe
                // divisor.
                const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(stated, 0));
                std::uint64_t done = 0;
                loaded.text = StreamText(
                    [&](char* into, std::size_t count) {
                        const std::size_t got = read(into, count);
                        // Gathers the first bytes as stored while they pass to StreamText, so the
                        // entry is decompressed only once. The piece that fills the head is cut to
                        // what is still lacking.
                        if (loaded.head.size() < kLoadedHeadBytes)
                            loaded.head.append(
                                into, std::min(got, kLoadedHeadBytes - loaded.head.size()));
                        done += got;
                        // The read that finds the end returns 0 and reports no progress.
                        if (progress && got > 0) progress(done, size);
                        return got;
                    },
                    static_cast<std::size_t>(size), shown);
            });
        return loaded;
    } catch (const std::bad_alloc&) {
        // Covers memory that runs out outside the entry's own reading, for instance while the
        // listing is copied; within it, ReadArchiveEntries already turns bad_alloc into this
        // refusal.
        throw FileOpenFailure(shown, OpenRefusal::kNoMemory);
    }
}

ByteBuffer ReadArchiveBytes(const ArchivePath& file, std::size_t room) {
    const std::string shown = ShownPath(file);
    try {
        OpenedArchive opened(file.archive);
        const ArchiveListing listing = ListArchiveFile(opened, file.archive);
        ByteBuffer bytes;
        ReadArchiveEntry(
            opened.bytes, listing, FileEntryOrRefuse(listing, file), shown,
            [&](const PieceReader& read, std::int64_t stated) {
                // The stated size is only a first guess at the capacity; the loop below grows the
                // buffer when the size is not stated.
                bytes.Reserve(static_cast<std::size_t>(std::max<std::int64_t>(stated, 0)) + room);
                constexpr std::size_t kPiece = 1u << 20;
                for (;;) {
                    // Before each read there must be space for a full piece of 1 MiB and for
                    // `room` after it, so the spare bytes are there wherever the data ends.
                    // Doubling keeps the number of copies low: with no stated size, no room and
                    // full pieces, the loop asks for 1, 2, 4, then 8 MiB.
                    if (bytes.Capacity() < bytes.Size() + kPiece + room)
                        bytes.Reserve(std::max(bytes.Size() + kPiece + room, bytes.Capacity() * 2));
                    const std::size_t got = read(bytes.MutableData() + bytes.Size(), kPiece);
                    if (got == 0) break;
                    // The size is raised only after the bytes are written, and only by what was
                    // read.
                    bytes.SetSize(bytes.Size() + got);
                }
            });
        return bytes;
    } catch (const std::bad_alloc&) {
        throw FileOpenFailure(shown, OpenRefusal::kNoMemory);
    }
}

void ReadArchiveTexts(const ArchivePath& folder, const std::vector<std::string>& names,
                      const std::function<void(std::size_t, const DocumentText&)>& take,
                      const std::function<void(std::size_t, std::exception_ptr)>& failed,
                      const std::function<bool()>& goOn) {
    OpenedArchive opened(folder.archive);
    const ArchiveListing listing = ListArchiveFile(opened, folder.archive);
    // Each file's entry, in the archive's order; a name listed twice is read once for both.
    std::vector<std::pair<std::size_t, std::size_t>> order;  // entry, name
    for (std::size_t i = 0; i < names.size(); ++i) {
        const ArchivePath file{folder.archive,
                               folder.inner.empty() ? names[i] : folder.inner + "/" + names[i]};
        // A name without an entry fails right away, before the pass begins and before `goOn` is
        // asked. Failing to open or list the archive is thrown to the caller instead, since it
        // concerns no single name.
        if (const std::optional<std::size_t> index = FileEntry(listing, file.inner))
            order.emplace_back(*index, i);
        else
            failed(i, std::make_exception_ptr(
                          FileOpenFailure(ShownPath(file), OpenRefusal::kMissing)));
    }
    // Sorting by entry gives the ascending order that ReadArchiveEntries needs. With names {b, a,
    // b}, a at entry 2 and b at entry 5, the pairs become (2,1), (5,0), (5,2).
    std::sort(order.begin(), order.end());
    std::vector<std::size_t> indexes;
    std::vector<std::vector<std::size_t>> namesOf;
    for (const auto& [entry, name] : order) {
        // Equal entries are neighbours after the sort, so comparing with the last one is enough.
        // The example above gives `indexes` {2, 5} and `namesOf` {{1}, {0, 2}}; the two always
        // have the same length.
        if (indexes.empty() || indexes.back() != entry) {
            indexes.push_back(entry);
            namesOf.emplace_back();
        }
        namesOf.back().push_back(name);
    }
    // `k` counts within `indexes`, not within the listing or `names`.
    const auto pathOf = [&](std::size_t k) {
        return ShownPath({folder.archive, listing.entries[indexes[k]].path});
    };
    ReadArchiveEntries(
        opened.bytes, listing, indexes, pathOf,
        [&](std::size_t k, const PieceReader& read, std::int64_t stated) {
            const DocumentText text = StreamText(
                read, static_cast<std::size_t>(std::max<std::int64_t>(stated, 0)), pathOf(k));
            for (std::size_t name : namesOf[k]) take(name, text);
        },
        [&](std::size_t k, std::exception_ptr failure) {
            for (std::size_t name : namesOf[k]) failed(name, failure);
        },
        goOn);
}

}  // namespace velmora
