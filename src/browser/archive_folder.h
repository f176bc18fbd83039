#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/folder_reading.h"
#include "viewer/byte_blocks.h"
#include "viewer/parallel_load.h"
#include "viewer/viewer.h"

// Archives as folders: a path that runs through an archive file on disk names a folder or a
// file inside it. Nothing of an archive is written anywhere; its entries are read into memory.
namespace velmora {

// A path that lies in an archive: the archive file's path on disk, and the path inside it with
// "/" between its parts (empty for the archive's top).
struct ArchivePath {
    std::string archive;
    std::string inner;
};

// Whether the name of a file says it may be an archive (.zip, .lzh, .lha, .7z, .tar, .tar.gz,
// .tgz, .tar.bz2, .tbz2, .tar.xz, .txz, .cab, in any letter case).
bool HasArchiveName(std::string_view name);

// Whether a file on disk is an archive: its name may be one, and its content is one.
bool IsArchiveFile(const std::string& path);

// Where an absolute, normal path lies when it runs through an archive (the archive's own path
// included); nullopt for a path on disk or one that does not exist.
std::optional<ArchivePath> FindArchivePath(const std::string& path);

// The same for a path inside an archive only: nullopt also for the archive file itself, which
// is read as any file on disk is.
std::optional<ArchivePath> FindPathInArchive(const std::string& path);

// The path of a place inside an archive as the browser shows it: the archive's path, then the
// inner path with the system's separators.
std::string ShownPath(const ArchivePath& place);

// What a place in an archive is: the top and the folders that the entries' paths make are
// folders, a file entry is a file (Other). Fails as ListArchive does.
PathKind KindInArchive(const ArchivePath& place);

// The names of the files and of the folders directly in a folder of an archive. Fails as
// ListArchive does, and with FolderErrorMessage's form when the archive holds no such folder.
struct ArchiveFolderNames {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};
ArchiveFolderNames ReadArchiveFolder(const ArchivePath& folder);

// A file of an archive read as a file on disk is loaded: its document text made as the loader
// makes it, with its first bytes as stored. Fails with a FileOpenFailure naming ShownPath(file):
// kMissing when the archive holds no such file, kFolder for a folder, and as ReadArchiveEntry
// fails.
LoadedFile ReadArchiveText(const ArchivePath& file, const LoadProgress& progress = {});

// The bytes of a file of an archive as stored, with `room` bytes to spare after them; fails as
// ReadArchiveText does.
ByteBuffer ReadArchiveBytes(const ArchivePath& file, std::size_t room);

// Reads the files `names` of one folder of an archive in the archive's order, in one pass for
// all of them: `take(i, text)` gets the text of names[i] (each index at most once); a file that
// fails goes to `failed(i, failure)` and the others are read on. `goOn` is asked before each
// file: a no ends the reading.
void ReadArchiveTexts(const ArchivePath& folder, const std::vector<std::string>& names,
                      const std::function<void(std::size_t, const DocumentText&)>& take,
                      const std::function<void(std::size_t, std::exception_ptr)>& failed,
                      const std::function<bool()>& goOn);

}  // namespace velmora
