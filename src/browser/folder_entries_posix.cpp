// Folders on POSIX: opendir and readdir, the current directory by getcwd and chdir.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "browser/folder_entries.h"
#include "browser/folder_reading.h"
#include "platform/failure.h"

namespace velmora {

// `entry` points into storage that readdir owns, so it and the name view taken from it last only
// until the next readdir or closedir on this stream.
struct FolderEntries::State {
    DIR* dir = nullptr;
    const dirent* entry = nullptr;
    std::string folder;
};

FolderEntries::FolderEntries(const std::string& path, const std::string& folderForMessage)
    : state_(std::make_unique<State>()) {
    state_->folder = folderForMessage;
    state_->dir = opendir(path.c_str());
    // A throw here skips the destructor, so closedir never gets a null stream; the unique_ptr
    // still frees the State.
    if (!state_->dir) throw Failure(FolderErrorMessage(folderForMessage, errno));
}

FolderEntries::~FolderEntries() { closedir(state_->dir); }

std::optional<std::string_view> FolderEntries::Next() {
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart; a
        // stale value would pass for a read error.
        errno = 0;
        state_->entry = readdir(state_->dir);
        if (!state_->entry) {
            if (errno != 0) throw Failure(FolderErrorMessage(state_->folder, errno));
            return std::nullopt;
        }
        const char* name = state_->entry->d_name;
        const bool dotOrDotDot =
            name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
        if (!dotOrDotDot) return std::string_view(name);
    }
}

// Most file systems say what an entry is in the entry itself, so a folder of a hundred
// thousand files needs no stat call per file.
EntryKind FolderEntries::Kind() {
    // Needs a name from Next first: `entry` is null before the first call and after the end.
    const dirent& entry = *state_->entry;
    switch (entry.d_type) {
        case DT_REG:
            return EntryKind::File;
        case DT_DIR:
            return EntryKind::Folder;
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            return EntryKind::Other;
    }
    struct stat status {};
    // The name is looked up relative to the open folder, not the current directory. Flag 0 follows
    // links, so a broken one fails and counts as Other.
    if (fstatat(dirfd(state_->dir), entry.d_name, &status, 0) != 0) return EntryKind::Other;
    if (S_ISREG(status.st_mode)) return EntryKind::File;
    if (S_ISDIR(status.st_mode)) return EntryKind::Folder;
    return EntryKind::Other;
}

std::string FolderErrorText(int error) { return std::generic_category().message(error); }

std::string CurrentDirectory() {
    std::string buffer(256, '\0');
    // ERANGE means that the path and its null do not fit, so the size doubles: 256, 512 and so on.
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

void EnterDiskFolder(const std::string& folder) {
    if (chdir(folder.c_str()) != 0) throw Failure(FolderErrorMessage(folder, errno));
}

}  // namespace velmora
