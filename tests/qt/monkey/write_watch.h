#pragma once

#include <map>
#include <string>

namespace velmora::monkey {

class TestFolder;

// Whether the program writes to the folder of test files, seen by the kernel rather than by
// comparing the files afterwards: a file opened for writing and closed again, even with its
// size, time and bytes as they were, or one whose attributes changed (as root even a file
// without write permission opens for writing, so nothing refuses it).
class WriteWatch {
  public:
    // Watches every folder of the tree from now on; a folder that the system's limits leave
    // unwatched is said on the standard error.
    explicit WriteWatch(const TestFolder& folder);
    ~WriteWatch();
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    // What the kernel told of since the last call: a write, a close after writing, a change of
    // attributes, a file created, removed or renamed; one line each. Empty when nothing.
    std::string Writes();

    // Takes what the kernel told so far and keeps all of it for Writes() but what it told of
    // `path`: the monkey itself just wrote that file, as another program writing a log does.
    void OwnWriteDone(const std::string& path);

    // The process's own open files that lie in the tree and are open for writing, one line each.
    std::string HeldForWriting() const;

  private:
    const TestFolder& folder_;
    int fd_ = -1;
    std::map<int, std::string> folders_;  // by watch descriptor
    std::string kept_;                    // told before an own write, not yet given by Writes()
};

}  // namespace velmora::monkey
