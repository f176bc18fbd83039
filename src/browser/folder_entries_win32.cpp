// Folders on Windows: FindFirstFileExW and its kin, names converted to code page 932.

#include <windows.h>

#include <string>

#include "browser/folder_entries.h"
#include "browser/folder_reading.h"
#include "browser/path_rules.h"
#include "platform/failure.h"
#include "platform/wide_names.h"
#include "viewer/file_status.h"

namespace velmora {

// `found` is overwritten by each search step and `name` by each name returned, so Kind and the
// view from Next both refer to the latest entry only.
struct FolderEntries::State {
    HANDLE search = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW found{};
    bool pending = false;  // `found` holds an entry that Next has not given yet
    std::string path;      // the folder as it was given
    std::string folderForMessage;
    std::string name;
};

FolderEntries::FolderEntries(const std::string& path, const std::string& folderForMessage)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.path = path;
    s.folderForMessage = folderForMessage;
    std::wstring pattern = wide::PathOf(path);
    // The search wants a pattern, not a folder: "C:\docs" becomes "C:\docs\*", while "C:\" gets no
    // second separator and becomes "C:\*".
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
    pattern += L'*';
    s.search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &s.found, FindExSearchNameMatch,
                                nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (s.search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // An empty root (a new drive) has not even "."; that is an empty folder, not a failure.
        if (error == ERROR_FILE_NOT_FOUND) return;
        throw Failure(FolderErrorMessage(folderForMessage, static_cast<int>(error)));
    }
    // Opening the search has already fetched the first entry; without this flag Next would step
    // past it and lose it.
    s.pending = true;
}

FolderEntries::~FolderEntries() {
    // The handle is still invalid when the constructor returned early for an empty root.
    if (state_->search != INVALID_HANDLE_VALUE) FindClose(state_->search);
}

std::optional<std::string_view> FolderEntries::Next() {
    State& s = *state_;
    // The empty root: there is no search to continue, so the listing ends at once.
    if (s.search == INVALID_HANDLE_VALUE) return std::nullopt;
    for (;;) {
        if (!s.pending) {
            if (!FindNextFileW(s.search, &s.found)) {
                const DWORD error = GetLastError();
                if (error != ERROR_NO_MORE_FILES)
                    throw Failure(FolderErrorMessage(s.folderForMessage, static_cast<int>(error)));
                return std::nullopt;
            }
        }
        // Cleared before the dot test, so that `continue` fetches a new entry instead of testing
        // "." again without end.
        s.pending = false;
        const wchar_t* name = s.found.cFileName;
        const bool dotOrDotDot =
            name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
        if (dotOrDotDot) continue;
        // Kept in the State because the returned view needs storage that outlives this call.
        s.name = wide::ToCp932(name);
        return std::string_view(s.name);
    }
}

EntryKind FolderEntries::Kind() {
    // Plain entries are answered from the attributes that the search already delivered; only
    // reparse points cost a further status lookup.
    const DWORD attributes = state_->found.dwFileAttributes;
    // A symbolic link or junction is what it leads to, as the file's status tells.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // Joined to the path that was opened, not to the folder named in messages: ReadFileList
        // opens "." but reports the real folder.
        switch (StatusOf(paths::JoinFileName(state_->path, state_->name)).kind) {
            case FileStatus::Kind::kFile:
                return EntryKind::File;
            case FileStatus::Kind::kFolder:
                return EntryKind::Folder;
            case FileStatus::Kind::kMissing:
            case FileStatus::Kind::kOther:
                break;
        }
        return EntryKind::Other;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Folder;
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return EntryKind::Other;
    return EntryKind::File;
}

std::string FolderErrorText(int error) {
    // The system allocates the text and stores its address here. It stays null if the call fails,
    // which LocalFree accepts, and the message is then the number itself, such as "error 1234".
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message =
        length > 0 ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    // The text has been copied into `message` by now, so the system's buffer can go.
    LocalFree(text);
    // The system ends its texts with a full stop and a line break; the message adds its own.
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' ||
            message.back() == L'.' || message.back() == L'\u3002'))
        message.pop_back();
    return wide::ToCp932(message);
}

std::string CurrentDirectory() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        // The result has two meanings: on success the length without the null, otherwise the size
        // needed with it. A path of 300 characters first returns 301; the buffer grows to 301 and
        // the next call returns 300, which is smaller and ends the loop. Looping also covers a
        // directory that changes to a longer one between the calls.
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) return "C:\\";
        if (length < buffer.size()) {
            buffer.resize(length);
            return wide::ToCp932(buffer);
        }
        buffer.resize(length);
    }
}

void EnterDiskFolder(const std::string& folder) {
    if (!SetCurrentDirectoryW(wide::PathOf(folder).c_str()))
        throw Failure(FolderErrorMessage(folder, static_cast<int>(GetLastError())));
}

}  // namespace velmora
