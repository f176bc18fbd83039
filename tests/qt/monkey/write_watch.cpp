/*
 * Has inotify report changes in the folders of the test tree and turns each event into a line of
 * text; a separate look at /proc/self/fd finds files still open for writing. Writes() empties the
 * kernel's queue, and OwnWriteDone() does so through it, putting back into kept_ what does not
 * concern the given path. It therefore has to follow the monkey's own write before the next
 * Writes(). The TestFolder is held by reference and must outlive the watch.
 */
#include "qt/monkey/write_watch.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "qt/monkey/test_folder.h"

namespace velmora::monkey {
namespace {

// What the program may never do to the tree; reading and opening for reading it may.
constexpr std::uint32_t kWrites = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                  IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

std::string WhatHappened(std::uint32_t mask) {
    std::string what;
    const auto add = [&](std::uint32_t bit, const char* name) {
        if (mask & bit) what += (what.empty() ? "" : ", ") + std::string(name);
    };
    add(IN_CLOSE_WRITE, "closed after being opened for writing");
    add(IN_MODIFY, "written");
    add(IN_ATTRIB, "its attributes changed");
    add(IN_CREATE, "created");
    add(IN_DELETE, "removed");
    add(IN_MOVED_FROM, "renamed away");
    add(IN_MOVED_TO, "renamed to");
    add(IN_DELETE_SELF, "the folder removed");
    add(IN_MOVE_SELF, "the folder renamed");
    add(IN_Q_OVERFLOW, "too many events to tell");
    return what;
}

}  // namespace

WriteWatch::WriteWatch(const TestFolder& folder) : folder_(folder) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // An inotify watch covers a folder's direct entries and not its sub-folders, so each folder
    // gets its own.
    for (const std::string& path : folder.Folders()) {
        const int watch = fd_ < 0 ? -1 : ::inotify_add_watch(fd_, path.c_str(), kWrites);
        if (watch >= 0) {
            folders_[watch] = path;
            continue;
        }
        // The system's limits on watches are shared with every other program of the user: the
        // look at the open files and the comparison of the files still stand.
        std::fprintf(stderr, "monkey: cannot watch %s for writes: %s\n", path.c_str(),
                     std::strerror(errno));
    }
}

WriteWatch::~WriteWatch() {
    if (fd_ >= 0) ::close(fd_);
}

void WriteWatch::OwnWriteDone(const std::string& path) {
    const std::string told = Writes();
    // The space after the path keeps a longer name that begins the same from matching. The path
    // has to be spelled as Writes() builds it: the folder, a slash and the name.
    const std::string own = "the test folder saw a write: " + path + " ";
    for (std::size_t start = 0; start < told.size();) {
        const std::size_t end = told.find('\n', start) + 1;
        if (told.compare(start, own.size(), own) != 0) kept_ += told.substr(start, end - start);
        start = end;
    }
}

std::string WriteWatch::Writes() {
    std::string writes = std::exchange(kept_, {});
    if (fd_ < 0) return writes;
    alignas(struct inotify_event) char buffer[16384];
    for (;;) {
        // The descriptor does not block, so an empty queue makes read fail and ends the loop.
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
            const auto folder = folders_.find(event->wd);
            // An overflow event carries the descriptor -1, which is never a key here, and so shows
            // as "?".
            std::string path = folder == folders_.end() ? std::string("?") : folder->second;
            if (event->len > 0) path += "/" + std::string(event->name);
            if (event->mask & (kWrites | IN_Q_OVERFLOW))
                writes +=
                    "the test folder saw a write: " + path + " " + WhatHappened(event->mask) + "\n";
            // Events vary in length: `len` counts the name with its NUL padding, and is 0 when the
            // event is about the watched folder itself.
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
        }
    }
    return writes;
}

std::string WriteWatch::HeldForWriting() const {
    std::string held;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code unreadable;
        const std::string target = std::filesystem::read_symlink(entry.path(), unreadable).string();
        if (unreadable || !folder_.Holds(target)) continue;
        // The open file's flags, in octal, as the kernel shows them.
        std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
        std::string field;
        unsigned flags = 0;
        while (info >> field)
            if (field == "flags:" && info >> std::oct >> flags) break;
        // The access mode is a value under a mask, not a single bit: 0100002 gives 2, O_RDWR, and
        // is reported; 0100000 gives 0, O_RDONLY, and is not.
        if ((flags & O_ACCMODE) != O_RDONLY)
            held += "a file of the test folder is held open for writing: " + target + "\n";
    }
    return held;
}

}  // namespace velmora::monkey
