#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmora::monkey {

// The folder of files that the monkey browses, made afresh under the temporary folder and
// removed at the end: real Japanese text in every encoding the window reads, and the files that
// are hard on a viewer (binary junk, an empty file, one long line, CR-only breaks, NULs, a large
// file, names that are not UTF-8, a file that another program holds), in a tree of sub-folders.
class TestFolder {
  public:
    // `bigFileBytes`: the size of the large Shift-JIS file.
    explicit TestFolder(std::uint64_t bigFileBytes);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& Root() const { return root_; }
    // The root and every folder below it.
    const std::vector<std::string>& Folders() const { return folders_; }
    // The full paths of the files.
    std::vector<std::string> Files() const;
    // Removes the tree now (the destructor does it too); for a process that ends abruptly.
    void Remove() const;
    // The names of the files inside the folder's archives.
    const std::set<std::string>& EntryNames() const { return entryNames_; }
    // Whether a path lies in the tree (the root itself included).
    bool Holds(const std::string& path) const;

    // What differs from the tree as it was made: a file or folder added or removed, a file's
    // size or modification time changed and, with `compareContents`, its checksum. Empty
    // when nothing changed.
    std::string Changes(bool compareContents) const;

    // The monkey's own change to a file of the tree, as another program would make it while the
    // window shows it: the bytes appended to it, or the file rewritten with them. The tree
    // remembers the file as it is now, so that only a change made by the window shows.
    void Write(const std::string& relative, const std::string& bytes, bool append) const;
    // The files that the monkey writes to, relative to the root.
    static const std::vector<std::string>& WrittenFiles();

  private:
    struct Record {
        std::uint64_t size = 0;
        std::int64_t mtimeNs = 0;
        std::uint64_t checksum = 0;
    };
    void MakeFolder(const std::string& relative);
    void Make(const std::string& relative, const std::string& bytes);
    void MakeBig(const std::string& relative, std::uint64_t bytes);
    // Keeps the file open and locked, as another program that holds it does.
    void HoldLocked(const std::string& relative);
    void Remember(const std::string& path, std::uint64_t checksum) const;

    std::string root_;
    std::vector<std::string> folders_;
    // By full path; it follows the monkey's own writes.
    mutable std::map<std::string, Record> files_;
    int lockedFd_ = -1;
    std::set<std::string> entryNames_;
};

}  // namespace velmora::monkey
