/*
 * Reads folders through the POSIX directory calls and turns their errors into Failure with a
 * message that names the folder. ReadFileList enters its folder and lists the files that match a
 * mask list; ReadSubFolders lists folders and leaves the current directory alone. Both sort their
 * result and tell the end of a folder from a read error by errno.
 */
#include "browser/folder_reading.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include "browser/mask_match.h"
#include "browser/name_order.h"
#include "platform/failure.h"

namespace velmora {
namespace {

enum class EntryKind { File, Folder, Other };

// unique_ptr calls this only for a non-null handle, so OpenFolder can throw after a failed opendir
// without closing anything.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using OpenDir = std::unique_ptr<DIR, DirCloser>;

// The message has its own folder name because ReadFileList opens "." and the user should see the
// real path.
OpenDir OpenFolder(const std::string& path, const std::string& folderForMessage) {
    OpenDir dir(opendir(path.c_str()));
    if (!dir) throw Failure(FolderErrorMessage(folderForMessage, errno));
    return dir;
}

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// What an entry is, following symbolic links. Most file systems say it in the entry itself,
// so a folder of a hundred thousand files needs no stat call per file.
EntryKind KindOf(DIR* dir, const dirent& entry) {
    switch (entry.d_type) {
        case DT_REG:
            return EntryKind::File;
        case DT_DIR:
            return EntryKind::Folder;
        // A link has to be followed to its target, and some file systems do not report a kind;
        // both need the stat call below.
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            return EntryKind::Other;
    }
    struct stat status {};
    // The name is looked up relative to the open folder, so this also works when that is not the
    // current directory, as in ReadSubFolders. A link whose target is gone fails here and counts
    // as neither file nor folder.
    if (fstatat(dirfd(dir), entry.d_name, &status, 0) != 0) return EntryKind::Other;
    if (S_ISREG(status.st_mode)) return EntryKind::File;
    if (S_ISDIR(status.st_mode)) return EntryKind::Folder;
    return EntryKind::Other;
}

}  // namespace

std::string CurrentDirectory() {
    std::string buffer(256, '\0');
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means the buffer is too small, and it doubles from 256 to 512 and so on. With any
        // other error, such as a current directory that was deleted, the root stands in.
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

std::string FolderErrorMessage(const std::string& folder, int error) {
    return "フォルダー " + folder + " は開けません (" + std::generic_category().message(error) +
           ")";
}

void EnterFolder(const std::string& folder) {
    if (chdir(folder.c_str()) != 0) throw Failure(FolderErrorMessage(folder, errno));
}

std::vector<std::string> ReadFileList(const std::string& folder, std::string_view maskList) {
    EnterFolder(folder);
    // The folder is now the current directory: reading "." reads exactly what was entered,
    // even if the path is renamed meanwhile.
    const OpenDir dir = OpenFolder(".", folder);
    const std::vector<MaskPattern> patterns = CompileMaskList(maskList);
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared again after each entry because a failed stat in KindOf may leave it set.
    errno = 0;
    while (const dirent* entry = readdir(dir.get())) {
        if (IsDotOrDotDot(entry->d_name)) continue;
        bool isFile = false;
        bool kindKnown = false;
        const std::string_view name(entry->d_name);
        const MaskName candidate(name);
        for (const MaskPattern& pattern : patterns) {
            if (!pattern.Matches(candidate)) continue;
            // The kind is asked only of names that match, and only once.
            if (!kindKnown) {
                isFile = KindOf(dir.get(), *entry) == EntryKind::File;
                kindKnown = true;
            }
            if (!isFile) break;
            // The loop goes on after a match, so a name is appended once per matching pattern:
            // A.TXT under "*.TXT;*.*" is appended twice.
            names.emplace_back(name);
        }
        errno = 0;
    }
    if (errno != 0) throw Failure(FolderErrorMessage(folder, errno));
    SortNames(names);
    return names;
}

// Does not enter the folder, so DirectoryListBox::SetDirectory can read first and change the
// current directory only once reading has worked.
std::vector<std::string> ReadSubFolders(const std::string& folder) {
    const OpenDir dir = OpenFolder(folder, folder);
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = readdir(dir.get())) {
        if (!IsDotOrDotDot(entry->d_name) && KindOf(dir.get(), *entry) == EntryKind::Folder)
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    if (errno != 0) throw Failure(FolderErrorMessage(folder, errno));
    SortNames(names);
    return names;
}

}  // namespace velmora
