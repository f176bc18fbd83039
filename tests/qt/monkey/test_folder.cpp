/*
 * Builds a temporary tree of sample files and archives, and later tells how the tree on disk
 * differs from what was put there. Make, MakeBig and Write all end in Remember, which records a
 * file's size, modification time and checksum in files_; Changes walks the disk and compares it
 * with these records and with folders_. A file written by other means therefore shows as a change.
 * The constructor makes each folder before the files in it.
 */
#include "qt/monkey/test_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>

#include "qt/monkey/sample_texts.h"
#include "support/archive_bytes.h"
#include "support/iconv_converter.h"

namespace velmora::monkey {
namespace {

namespace fs = std::filesystem;

// FNV-1a over the bytes: shares no code with anything the window does with them.
class Checksum {
  public:
    // The sum runs on from call to call, so bytes added in pieces give the same value as in one
    // go; MakeBig and ChecksumOfFile rely on that.
    void Add(const char* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            // Without the cast a byte from 0x80 up could be sign-extended and change the upper
            // bits too.
            hash_ ^= static_cast<unsigned char>(bytes[i]);
            hash_ *= 0x100000001B3ULL;
        }
    }
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

std::uint64_t ChecksumOf(const std::string& bytes) {
    Checksum sum;
    sum.Add(bytes.data(), bytes.size());
    return sum.Value();
}

std::uint64_t ChecksumOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> piece(1 << 20);
    Checksum sum;
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        // The last read falls short and fails the stream, but its bytes still count: gcount tells
        // how many came.
        sum.Add(piece.data(), static_cast<std::size_t>(in.gcount()));
    }
    return sum.Value();
}

std::string Converted(const char* to, const std::string& utf8) {
    testing::Iconv convert(to, "UTF-8");
    const std::optional<std::string> bytes = convert(utf8);
    if (!bytes) throw std::runtime_error(std::string("no ") + to + " form of the sample text");
    return *bytes;
}

// Line breaks of the sample text as CR LF, as a Windows editor saves it.
std::string WithCrLf(const std::string& text) {
    // Works on single bytes, which suits Shift-JIS and UTF-8, where 0x0A is never part of a longer
    // character. For UTF-16 it has to come before the conversion: a lone CR byte would shift the
    // two-byte units after it.
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string Replaced(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

std::string Junk(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// One number for seconds and nanoseconds, so that two writes within a second can still differ: 5 s
// and 20 ns give 5000000020.
std::int64_t MtimeNs(const struct stat& status) {
    return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

}  // namespace

TestFolder::TestFolder(std::uint64_t bigFileBytes) {
    std::string pattern = (fs::temp_directory_path() / "velmora-monkey-XXXXXX").string();
    // mkdtemp puts the name it chose into the buffer in place of the X's, so `pattern` is the
    // folder's real path afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make the test folder");
    root_ = pattern;
    folders_.push_back(root_);

    const std::string text = kJapaneseText;
    const std::string withKana = text + "\n" + kHalfWidthKatakanaText;
    const std::string sjis = Converted("CP932", withKana);
    Make("shift_jis.txt", WithCrLf(sjis));
    Make("shift_jis_lf.txt", sjis);
    Make("euc-jp.txt", Converted("EUC-JP", withKana));
    // Without the half-width katakana, for which ISO-2022-JP has no form.
    Make("iso-2022-jp.txt", Converted("ISO-2022-JP", text));
    Make("utf-8.txt", Converted("UTF-8", withKana));
    Make("utf-8-bom.txt", "\xEF\xBB\xBF" + Converted("UTF-8", WithCrLf(withKana)));
    // With the byte order named, the conversion writes no byte order mark, so it is put in front
    // here.
    Make("utf-16le.txt", "\xFF\xFE" + Converted("UTF-16LE", WithCrLf(withKana)));
    Make("utf-16be.txt", "\xFE\xFF" + Converted("UTF-16BE", WithCrLf(withKana)));
    Make("junk.dat", Junk(64 * 1024, 1));
    Make("junk.txt", Junk(3000, 2));
    Make("empty.txt", "");
    Make("cr-only.txt", Replaced(sjis, '\n', '\r'));
    // 0x82 is the first byte of the hiragana in Shift-JIS, so NULs end up all through the text.
    Make("nul.txt", Replaced(WithCrLf(sjis), '\x82', '\0'));
    // The length is given because the literal alone would end at its NUL and make an empty string.
    Make("one-nul.txt", std::string("\0", 1));
    std::string longLine;
    while (longLine.size() < 2 * 1024 * 1024) longLine += Replaced(sjis, '\n', ' ');
    Make("long-line.txt", longLine);
    Make("no-break-at-end.log", sjis + "最後の行");
    // Held by another program: every opening of it is refused, with that cause.
    Make("locked.txt", WithCrLf(sjis));
    HoldLocked("locked.txt");
    MakeBig("big.txt", bigFileBytes);
    Make("growing.log", WithCrLf(sjis));
    // Names in Shift-JIS, EUC-JP and Latin-1 bytes.
    Make("\x93\xFA\x96\x7B\x8C\xEA.txt", WithCrLf(sjis));
    Make("\xC6\xFC\xCB\xDC.txt", Converted("EUC-JP", text));
    Make("caf\xE9.txt", WithCrLf(sjis));

    MakeFolder("sub");
    // Repeats the whole text until 2 MiB are reached, so no character is cut in two at the end.
    Make("sub/euc-jp-big.txt", [&] {
        std::string euc;
        const std::string piece = Converted("EUC-JP", withKana);
        while (euc.size() < 2 * 1024 * 1024) euc += piece;
        return euc;
    }());
    Make("sub/iso-2022-jp.txt", Converted("ISO-2022-JP", WithCrLf(text)));
    Make("sub/changing.txt", WithCrLf(sjis));
    MakeFolder("sub/deeper");
    Make("sub/deeper/a.txt", WithCrLf(sjis));
    MakeFolder("\x83\x74\x83\x48\x83\x8B\x83\x5F");
    Make("\x83\x74\x83\x48\x83\x8B\x83\x5F/\x83\x74\x83\x40\x83\x43\x83\x8B.txt", WithCrLf(sjis));

    // Archives, which the folder list shows as folders: Shift-JIS names without a mark (日本語,
    // and 資料\表 whose second byte is "\"), UTF-8 names with one, the compressed formats, and
    // the ones that must be refused (encrypted, cut short, a bomb) or listed as a file (an
    // archive inside one).
    using testing::Member;
    const std::string nihongo = "\x93\xFA\x96\x7B\x8C\xEA";
    Make("sjis.zip", testing::StoredZip({{nihongo + "/" + nihongo + ".txt", WithCrLf(sjis)},
                                         {"euc-jp.txt", Converted("EUC-JP", text)}}));
    Make("utf8.zip", testing::StoredZip({{"\xE6\x97\xA5\xE6\x9C\xAC.txt", WithCrLf(sjis)},
                                         {"\xED\x95\x9C.txt", sjis}},
                                        testing::kZipUtf8Name));
    Make("old.lzh", testing::StoredLzh({{"\x8E\x91\x97\xBF\\\x95\x5C.txt", WithCrLf(sjis)},
                                        {"sub\\cr-only.txt", Replaced(sjis, '\n', '\r')}}));
    Make("docs.7z",
         testing::WrittenArchive(
             "7zip", "",
             {{"a/utf-16le.txt", "\xFF\xFE" + Converted("UTF-16LE", WithCrLf(withKana))}}));
    Make("tree.tar.gz", testing::WrittenArchive("ustar", "gzip",
                                                {{"a/b/shift_jis.txt", WithCrLf(sjis)},
                                                 {"a/junk.txt", Junk(3000, 3)}}));
    Make("locked.zip",
         testing::StoredZip({{"secret.txt", WithCrLf(sjis)}}, testing::kZipEncrypted));
    // A zip's directory stands at its end, so the first 100 bytes leave an archive without its
    // closing record.
    Make("cut.zip", testing::StoredZip({{"cut.txt", WithCrLf(sjis)}}).substr(0, 100));
    Make("bomb.zip", testing::ZipBomb(4u << 20, 100));
    Make("outer.zip", testing::StoredZip({{"inner.zip", testing::StoredZip({{"x.txt", "x\r\n"}})},
                                          {"x.txt", WithCrLf(sjis)}}));
    // The file names inside them, as the lists show them (a UTF-8 name in Shift-JIS, 〓 for
    // what it lacks): the narrowing inside an archive names its files so.
    entryNames_ = {nihongo + ".txt", "euc-jp.txt",    "\x93\xFA\x96\x7B.txt",
                   "\x81\xAC.txt",   "\x95\x5C.txt",  "cr-only.txt",
                   "utf-16le.txt",   "shift_jis.txt", "junk.txt",
                   "secret.txt",     "cut.txt",       "bomb.txt",
                   "inner.zip",      "x.txt"};
}

TestFolder::~TestFolder() {
    if (lockedFd_ >= 0) ::close(lockedFd_);
    Remove();
}

// The file must exist already. The lock belongs to this one opening, so it also conflicts with a
// lock asked for through another opening in the same process; it lasts until the destructor closes
// the descriptor. LOCK_NB makes a lock held elsewhere fail at once instead of waiting. Opened for
// reading only, the file does not count in WriteWatch::HeldForWriting().
void TestFolder::HoldLocked(const std::string& relative) {
    const std::string path = root_ + "/" + relative;
    lockedFd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockedFd_ < 0 || ::flock(lockedFd_, LOCK_EX | LOCK_NB) != 0)
        throw std::runtime_error("cannot lock " + path);
}

void TestFolder::Remove() const {
    // Errors are dropped, so the destructor may call this again after an explicit Remove() has
    // taken the tree away.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

// Makes one level only, so a parent has to be made before its sub-folders. The list it adds to
// also tells WriteWatch which folders to watch.
void TestFolder::MakeFolder(const std::string& relative) {
    const std::string path = root_ + "/" + relative;
    fs::create_directory(path);
    folders_.push_back(path);
}

// The temporary stream closes at the end of its statement, so Remember sees the final size and
// time. The checksum comes from the bytes meant for the file, not from the disk.
void TestFolder::Make(const std::string& relative, const std::string& bytes) {
    const std::string path = root_ + "/" + relative;
    std::ofstream(path, std::ios::binary) << bytes;
    Remember(path, ChecksumOf(bytes));
}

// Many sections of the sample text, numbered, so that the heading list and the search hit
// list run long; written in pieces, never held whole.
void TestFolder::MakeBig(const std::string& relative, std::uint64_t bytes) {
    const std::string path = root_ + "/" + relative;
    const std::string section = WithCrLf(Converted("CP932", kJapaneseText)) + "\r\n";
    std::ofstream out(path, std::ios::binary);
    Checksum sum;
    std::uint64_t written = 0;
    // Only whole sections are written, so the file may pass `bytes` by less than one section: with
    // sections of 1000 bytes, 2500 asked for gives three sections and 3000 bytes. Zero gives an
    // empty file.
    for (int number = 0; written < bytes; ++number) {
        const std::string piece = "第" + std::to_string(number) + "節\r\n" + section;
        out << piece;
        sum.Add(piece.data(), piece.size());
        written += piece.size();
    }
    // Bytes still in the stream's buffer would be missing from the size that Remember reads.
    out.close();
    Remember(path, sum.Value());
}

const std::vector<std::string>& TestFolder::WrittenFiles() {
    static const std::vector<std::string> files = {"growing.log", "sub/changing.txt"};
    return files;
}

void TestFolder::Write(const std::string& relative, const std::string& bytes, bool append) const {
    const std::string path = root_ + "/" + relative;
    std::ofstream(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc)) << bytes;
    // Read back from the disk, because after an append the checksum has to cover the old bytes as
    // well.
    Remember(path, ChecksumOfFile(path));
}

void TestFolder::Remember(const std::string& path, std::uint64_t checksum) const {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) throw std::runtime_error("cannot stat " + path);
    files_[path] = Record{static_cast<std::uint64_t>(status.st_size), MtimeNs(status), checksum};
}

std::vector<std::string> TestFolder::Files() const {
    std::vector<std::string> paths;
    for (const auto& [path, record] : files_) paths.push_back(path);
    return paths;
}

// The slash keeps out neighbours whose names merely begin like the root: for a root /tmp/a,
// /tmp/a/f is held and /tmp/ab/f is not.
bool TestFolder::Holds(const std::string& path) const {
    return path == root_ || path.rfind(root_ + "/", 0) == 0;
}

// Goes both ways: the walk over the disk finds what was added or altered, and the pass over files_
// at the end finds the files that the walk did not meet. One file can give several lines, such as
// size, time and content after a rewrite.
std::string TestFolder::Changes(bool compareContents) const {
    std::string changes;
    std::set<std::string> seen;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root_, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string path = it->path().string();
        if (it->is_directory()) {
            if (std::find(folders_.begin(), folders_.end(), path) == folders_.end())
                changes += "a folder was added: " + path + "\n";
            continue;
        }
        seen.insert(path);
        const auto known = files_.find(path);
        if (known == files_.end()) {
            changes += "a file was added: " + path + "\n";
            continue;
        }
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) continue;
        const Record& record = known->second;
        if (static_cast<std::uint64_t>(status.st_size) != record.size)
            changes += "size changed: " + path + "\n";
        if (MtimeNs(status) != record.mtimeNs)
            changes += "modification time changed: " + path + "\n";
        // Last in the condition, so the files are read through only when their contents are asked
        // for.
        if (compareContents && ChecksumOfFile(path) != record.checksum)
            changes += "content changed: " + path + "\n";
    }
    // An error ends the walk early; files it had not reached are then listed as removed below this
    // line.
    if (error) changes += "the folder cannot be read: " + error.message() + "\n";
    for (const auto& [path, record] : files_)
        if (!seen.contains(path)) changes += "a file was removed: " + path + "\n";
    return changes;
}

}  // namespace velmora::monkey
