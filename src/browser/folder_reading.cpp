#include "browser/folder_reading.h"

#include <unordered_set>

#include "browser/archive_folder.h"
#include "browser/folder_entries.h"
#include "browser/mask_match.h"
#include "browser/name_order.h"
#include "browser/path_rules.h"
#include "platform/failure.h"
#include "viewer/file_status.h"

namespace velmora {

std::string FolderErrorMessage(const std::string& folder, int error) {
    return FolderErrorMessage(folder, FolderErrorText(error));
}

std::string FolderErrorMessage(const std::string& folder, const std::string& cause) {
    return "フォルダー " + folder + " は開けません (" + cause + ")";
}

PathKind KindOnDisk(const std::string& path) {
    switch (StatusOf(path).kind) {
        case FileStatus::Kind::kMissing:
            return PathKind::Missing;
        case FileStatus::Kind::kFolder:
            return PathKind::Folder;
        case FileStatus::Kind::kFile:
        case FileStatus::Kind::kOther:
            break;
    }
    return PathKind::Other;
}

namespace {

// The matching names of a listing of `files`, each once per part that it matches, sorted.
std::vector<std::string> MatchingNames(const std::vector<std::string>& files,
                                       std::string_view maskList) {
    const std::vector<MaskPattern> patterns = CompileMaskList(maskList);
    std::vector<std::string> names;
    for (const std::string& name : files) {
        const MaskName candidate(name);
        for (const MaskPattern& pattern : patterns)
            if (pattern.Matches(candidate)) names.push_back(name);
    }
    SortNames(names);
    return names;
}

}  // namespace

void EnterFolder(const std::string& folder) {
    // A folder in an archive has no place on disk: the folder that holds the archive stands in.
    if (const std::optional<ArchivePath> place = FindArchivePath(folder))
        EnterDiskFolder(paths::FolderPart(place->archive));
    else
        EnterDiskFolder(folder);
}

PathKind KindOfPath(const std::string& path) {
    const PathKind kind = KindOnDisk(path);
    if (kind == PathKind::Folder) return kind;
    const std::optional<ArchivePath> place = FindArchivePath(path);
    if (!place) return kind;
    try {
        return KindInArchive(*place);
    } catch (const Failure&) {
        // An archive that cannot be listed is still entered as a folder, which then says why.
        return place->inner.empty() ? PathKind::Folder : PathKind::Missing;
    }
}

std::vector<std::string> ReadFileList(const std::string& folder, std::string_view maskList) {
    if (const std::optional<ArchivePath> place = FindArchivePath(folder)) {
        EnterDiskFolder(paths::FolderPart(place->archive));
        return MatchingNames(ReadArchiveFolder(*place).files, maskList);
    }
    EnterDiskFolder(folder);
    // The folder is now the current directory: reading "." reads exactly what was entered,
    // even if the path is renamed meanwhile.
    FolderEntries entries(".", folder);
    const std::vector<MaskPattern> patterns = CompileMaskList(maskList);
    std::vector<std::string> names;
    while (const std::optional<std::string_view> name = entries.Next()) {
        bool isFile = false;
        bool kindKnown = false;
        const MaskName candidate(*name);
        for (const MaskPattern& pattern : patterns) {
            if (!pattern.Matches(candidate)) continue;
            // The kind is asked only of names that match, and only once.
            if (!kindKnown) {
                isFile = entries.Kind() == EntryKind::File;
                kindKnown = true;
            }
            if (!isFile) break;
            names.emplace_back(*name);
        }
    }
    SortNames(names);
    return names;
}

std::vector<SubFolder> ReadSubFolders(const std::string& folder) {
    std::vector<std::string> names;
    std::unordered_set<std::string> archives;
    if (const std::optional<ArchivePath> place = FindArchivePath(folder)) {
        // An archive inside an archive is one of its files.
        names = ReadArchiveFolder(*place).folders;
    } else {
        FolderEntries entries(folder, folder);
        while (const std::optional<std::string_view> name = entries.Next()) {
            const EntryKind kind = entries.Kind();
            if (kind == EntryKind::Folder) {
                names.emplace_back(*name);
            } else if (kind == EntryKind::File && HasArchiveName(*name) &&
                       IsArchiveFile(paths::JoinFileName(folder, *name))) {
                names.emplace_back(*name);
                archives.emplace(*name);
            }
        }
        SortNames(names);
    }
    std::vector<SubFolder> subFolders;
    subFolders.reserve(names.size());
    for (std::string& name : names) {
        const bool archive = archives.count(name) != 0;
        subFolders.push_back({std::move(name), archive});
    }
    return subFolders;
}

}  // namespace velmora
