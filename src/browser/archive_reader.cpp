/*
 * Runs libarchive over bytes supplied by a callback and turns what it reports into listings,
 * pieces of content and FileOpenFailures. Each pass has its own Reader, which only moves forward
 * from header to header. ListArchive passes once with names as stored, and once more when some
 * names or an lzh archive need another way. An entry's index in the listing is the position of its
 * header, and ReadArchiveEntries counts headers to find it again, so both must see the same
 * headers in the same order.
 */
#include "browser/archive_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "browser/archive_locale.h"
#include "browser/archive_names.h"
#include "platform/failure.h"
#include "viewer/cp932.h"
#include "viewer/document_text.h"

namespace velmora {
namespace {

// 64 KiB, the most that one call of Read hands to libarchive.
constexpr std::size_t kBufferSize = 64u << 10;

// How the names of an archive are read.
enum class NameWay {
    // As stored, unconverted; a name marked as Unicode fails and is read again by kUnicode.
    kBytes,
    // Names converted to UTF-8: those that the archive marks as Unicode (UTF-8 flags, 7z's
    // UTF-16), and lzh's, whose reader wants a character set for its headers: code page 932.
    kUnicode,
    kCp932Headers,
};

// One pass of libarchive over the bytes, in the locale that the way of its names needs.
class Reader {
  public:
    // `bytes` is kept by reference and must outlive the Reader. A failed open does not throw: it
    // is remembered, and the first call of Next reports it.
    Reader(const ArchiveBytes& bytes, NameWay way)
        : locale_(way == NameWay::kBytes ? ArchiveLocale::Kind::kBytes
                                         : ArchiveLocale::Kind::kUtf8),
          bytes_(bytes),
          buffer_(kBufferSize) {
        archive_ = archive_read_new();
        if (!archive_) throw std::bad_alloc();
        // Only these formats and filters are recognised; an archive of another kind fails as
        // unrecognised. The filters undo the compression around a tar.
        archive_read_support_format_zip(archive_);
        archive_read_support_format_lha(archive_);
        archive_read_support_format_7zip(archive_);
        archive_read_support_format_tar(archive_);
        archive_read_support_format_gnutar(archive_);
        archive_read_support_format_cab(archive_);
        archive_read_support_filter_gzip(archive_);
        archive_read_support_filter_bzip2(archive_);
        archive_read_support_filter_xz(archive_);
        archive_read_support_filter_lzma(archive_);
        archive_read_support_filter_compress(archive_);
        // Options reach only formats already registered, so this comes after the calls above, and
        // before the open, as AskForStoredNames must.
        if (way == NameWay::kCp932Headers)
            archive_read_set_format_option(archive_, "lha", "hdrcharset", "CP932");
        if (way == NameWay::kBytes) AskForStoredNames(archive_);
        // libarchive hands this pointer back to Read, Seek and Skip, so a Reader can be neither
        // copied nor moved.
        archive_read_set_callback_data(archive_, this);
        archive_read_set_read_callback(archive_, &Reader::Read);
        archive_read_set_seek_callback(archive_, &Reader::Seek);
        archive_read_set_skip_callback(archive_, &Reader::Skip);
        opened_ = archive_read_open1(archive_) == ARCHIVE_OK;
    }
    ~Reader() { archive_read_free(archive_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The next header: true with it in Entry(), false at the end; fails as Failed() tells.
    // `warned` tells whether libarchive warned about it (a name it could not convert).
    std::optional<bool> Next(bool& warned) {
        // After a failed open, libarchive still holds the error for Failed() to tell.
        if (!opened_) return std::nullopt;
        const int r = archive_read_next_header(archive_, &entry_);
        warned = r == ARCHIVE_WARN;
        if (r == ARCHIVE_EOF) return false;
        // ARCHIVE_WARN still leaves a usable entry, for instance one whose name did not convert.
        // Only the graver results, ARCHIVE_FAILED and ARCHIVE_FATAL, lie below it and end the
        // pass.
        if (r < ARCHIVE_WARN) return std::nullopt;
        return true;
    }
    archive* Archive() const { return archive_; }
    archive_entry* Entry() const { return entry_; }
    bool IsLha() const {
        // The low bits of the format code tell variants of a format apart; the mask leaves the
        // family.
        return (archive_format(archive_) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_LHA;
    }
    // The refusal for what libarchive reported last.
    FileOpenFailure Failed(const std::string& path) const {
        if (archive_errno(archive_) == ENOMEM) return FileOpenFailure(path, OpenRefusal::kNoMemory);
        const char* text = archive_error_string(archive_);
        const std::string detail = text ? text : "";
        // Beyond memory, the reason is told apart by libarchive's message text. "nsupported"
        // without its first letter matches both "Unsupported" and "unsupported". A message with
        // none of these phrases counts as damage, and the text goes along as detail.
        const bool unsupported = detail.find("nsupported") != std::string::npos ||
                                 detail.find("not supported") != std::string::npos ||
                                 detail.find("Unrecognized") != std::string::npos;
        return FileOpenFailure(
            path, unsupported ? OpenRefusal::kUnsupported : OpenRefusal::kDamaged, detail);
    }

  private:
    static la_ssize_t Read(archive*, void* data, const void** buffer) {
        auto& self = *static_cast<Reader*>(data);
        *buffer = self.buffer_.data();
        // Returning 0 tells libarchive that the data ends. An archive of 100000 bytes comes as
        // 65536, then 34464, then 0.
        if (self.at_ >= self.bytes_.size) return 0;
        const auto count = static_cast<std::size_t>(
            std::min<std::uint64_t>(self.buffer_.size(), self.bytes_.size - self.at_));
        const std::size_t got = self.bytes_.readAt(self.buffer_.data(), count, self.at_);
        // `count` never goes past the size taken at opening, so fewer bytes mean a failure and not
        // the end.
        if (got != count) {
            // A file that shrank or failed to read is no archive to go on with.
            archive_set_error(self.archive_, EIO, "read error");
            return -1;
        }
        self.at_ += got;
        return static_cast<la_ssize_t>(got);
    }
    // Moves only `at_`; the next Read fetches from there. The end itself is a valid target,
    // anything beyond it is not. In 1000 bytes, SEEK_END with -22 goes to 978.
    static la_int64_t Seek(archive*, void* data, la_int64_t offset, int whence) {
        auto& self = *static_cast<Reader*>(data);
        const auto size = static_cast<la_int64_t>(self.bytes_.size);
        la_int64_t base = 0;
        if (whence == SEEK_CUR) base = static_cast<la_int64_t>(self.at_);
        if (whence == SEEK_END) base = size;
        const la_int64_t to = base + offset;
        if (to < 0 || to > size) return ARCHIVE_FATAL;
        self.at_ = static_cast<std::uint64_t>(to);
        return to;
    }
    static la_int64_t Skip(archive*, void* data, la_int64_t request) {
        auto& self = *static_cast<Reader*>(data);
        if (request <= 0) return 0;
        // Read and Seek never leave `at_` beyond the size, so this unsigned subtraction cannot
        // wrap. A step shorter than the request is allowed, and libarchive is told how far it
        // went.
        const auto step = std::min<std::uint64_t>(static_cast<std::uint64_t>(request),
                                                  self.bytes_.size - self.at_);
        self.at_ += step;
        return static_cast<la_int64_t>(step);
    }

    // Constructed first and ended last: every call of libarchive runs in it.
    ArchiveLocale locale_;
    // Owned by the caller.
    const ArchiveBytes& bytes_;
    // libarchive reads straight from this buffer until the next Read, so its storage must not move
    // during a pass.
    std::vector<char> buffer_;
    std::uint64_t at_ = 0;
    archive* archive_ = nullptr;
    // Belongs to libarchive, and the next header overwrites it; whatever is needed longer must be
    // copied, as EntryOf does.
    archive_entry* entry_ = nullptr;
    bool opened_ = false;
};

// The name's parts joined by "/", without "." and empty parts; empty when a part is "..".
std::string CleanPath(std::string_view name) {
    // "./a//b/" becomes "a/b", and "/etc/x" becomes "etc/x", so the result is always relative to
    // the archive's top. "a/../b" gives an empty path, which no lookup of a file or folder below
    // the top matches.
    std::string path;
    while (!name.empty()) {
        const std::size_t slash = name.find('/');
        const std::string_view part = name.substr(0, slash);
        name = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") return {};
        if (!path.empty()) path += '/';
        path += part;
    }
    return path;
}

ArchiveEntry EntryOf(archive_entry* entry, std::string_view name) {
    ArchiveEntry result;
    const auto type = archive_entry_filetype(entry);
    // A trailing "/" makes a folder even where the type says otherwise. It must be looked at in
    // the raw name, since CleanPath removes it.
    result.folder = type == AE_IFDIR || (!name.empty() && name.back() == '/');
    // Links, devices and the like are neither file nor folder, yet still get an entry so that
    // later indexes stay right.
    result.file = !result.folder && type == AE_IFREG;
    result.path = CleanPath(name);
    if (archive_entry_size_is_set(entry)) result.size = archive_entry_size(entry);
    return result;
}

std::string FromUtf8(const char* name) {
    return name ? cp932::EncodeWithMarks(cp932::Utf8ToUtf16(name)) : std::string();
}

// Lists with one way of reading names. Names that the way cannot read are left empty and their
// indexes put in `unread`, when given.
ArchiveListing ListWith(const ArchiveBytes& bytes, NameWay way, const std::string& path,
                        std::vector<std::size_t>* unread, bool* isLha) {
    Reader reader(bytes, way);
    ArchiveListing listing;
    listing.cp932Headers = way == NameWay::kCp932Headers;
    bool warned = false;
    for (;;) {
        const std::optional<bool> next = reader.Next(warned);
        if (!next) {
            // `isLha` is set only on failure, when the caller has to choose whether to try again.
            if (isLha) *isLha = reader.IsLha();
            throw reader.Failed(path);
        }
        if (!*next) return listing;
        archive_entry* entry = reader.Entry();
        if (way == NameWay::kBytes) {
            const std::optional<std::string> name = StoredName(entry);
            // The index is noted before the entry is added, so it is the number that the entry is
            // about to get.
            if (!name && unread) unread->push_back(listing.entries.size());
            // An entry without a readable name is still added, with an empty path: leaving it out
            // would shift the index of every entry after it.
            listing.entries.push_back(EntryOf(entry, name ? *name : ""));
        } else {
            const char* name = archive_entry_pathname_utf8(entry);
            listing.entries.push_back(EntryOf(entry, FromUtf8(name)));
        }
    }
}

}  // namespace

bool IsArchive(const ArchiveBytes& bytes) {
    try {
        Reader reader(bytes, NameWay::kBytes);
        bool warned = false;
        // Reading one header makes libarchive settle on a format. `next` is tested for holding a
        // value, not for true, so an archive that ends before its first entry counts as well.
        const std::optional<bool> next = reader.Next(warned);
        // A format was chosen even when its first header is damaged.
        return next || archive_format(reader.Archive()) != 0;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

ArchiveListing ListArchive(const ArchiveBytes& bytes, const std::string& path) {
    try {
        std::vector<std::size_t> unread;
        bool isLha = false;
        ArchiveListing listing;
        try {
            listing = ListWith(bytes, NameWay::kBytes, path, &unread, &isLha);
        } catch (const FileOpenFailure&) {
            // Only lzh gets a second try with code page 932 headers; other failures go on to the
            // caller. The listing made that way carries `cp932Headers`, so that later reads open
            // the archive in the same way.
            if (!isLha) throw;
            return ListWith(bytes, NameWay::kCp932Headers, path, nullptr, nullptr);
        }
        if (!unread.empty()) {
            // The second pass lists all entries again, but only the paths that the first could not
            // read are taken over, matched by index. The others keep their stored bytes. A name
            // that fails here too stays empty.
            const ArchiveListing unicode =
                ListWith(bytes, NameWay::kUnicode, path, nullptr, nullptr);
            for (std::size_t i : unread)
                if (i < unicode.entries.size()) listing.entries[i].path = unicode.entries[i].path;
        }
        return listing;
    } catch (const std::bad_alloc&) {
        throw FileOpenFailure(path, OpenRefusal::kNoMemory);
    }
}

namespace {

// Reads the entry that `reader` stands at, under the limits, through `use`.
void ReadCurrentEntry(Reader& reader, const std::string& path, const EntryUse& use) {
    archive_entry* entry = reader.Entry();
    // Encryption and a stated size over the limit are refused before any data is read.
    if (archive_entry_is_encrypted(entry)) throw FileOpenFailure(path, OpenRefusal::kEncrypted);
    const std::int64_t stated = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
    if (stated > kMaxTextLength) throw FileOpenFailure(path, OpenRefusal::kTooLarge);
    // A stated size is itself the limit, so an entry cannot unpack to more than it declares.
    // Without one, kMaxTextLength applies. Both hold for whatever reads through here, text or not.
    const std::int64_t limit = stated >= 0 ? stated : kMaxTextLength;
    std::int64_t total = 0;
    const PieceReader read = [&](char* into, std::size_t count) -> std::size_t {
        // One byte past the limit is asked for, so that growing past it is seen at once.
        const auto room = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(count), limit - total + 1));
        // `room` is never more than `count`, so the caller's buffer is enough. For a stated size
        // of 10, a request for 4096 asks for 11 bytes: 10 are accepted, an eleventh is refused.
        // Once 10 are read, it asks for 1 and gets 0, the end.
        const la_ssize_t got = archive_read_data(reader.Archive(), into, room);
        if (got < 0) throw reader.Failed(path);
        total += got;
        // Growing past a stated size means damage. When the limit that was passed is
        // kMaxTextLength itself, the entry is too large instead.
        if (total > limit)
            throw stated >= 0 && stated < kMaxTextLength
                ? FileOpenFailure(path, OpenRefusal::kDamaged,
                                  "記録された大きさより大きくなりました")
                : FileOpenFailure(path, OpenRefusal::kTooLarge);
        return static_cast<std::size_t>(got);
    };
    use(read, stated);
}

}  // namespace

void ReadArchiveEntry(const ArchiveBytes& bytes, const ArchiveListing& listing, std::size_t index,
                      const std::string& path, const EntryUse& use) {
    // One entry is a pass with a single index. Its failure is rethrown from `failed`, which runs
    // inside a handler, and so leaves ReadArchiveEntries as an ordinary exception. The empty
    // `goOn` is never asked.
    ReadArchiveEntries(
        bytes, listing, {index}, [&](std::size_t) { return path; },
        [&](std::size_t, const PieceReader& read, std::int64_t stated) { use(read, stated); },
        [](std::size_t, std::exception_ptr failure) { std::rethrow_exception(failure); }, {});
}

void ReadArchiveEntries(
    const ArchiveBytes& bytes, const ArchiveListing& listing,
    const std::vector<std::size_t>& indexes, const std::function<std::string(std::size_t)>& pathOf,
    const std::function<void(std::size_t, const PieceReader&, std::int64_t)>& use,
    const std::function<void(std::size_t, std::exception_ptr)>& failed,
    const std::function<bool()>& goOn) {
    // Names are not needed here, as entries are found by position, so names marked as Unicode need
    // no way of their own. An lzh that was listed with code page 932 headers must be opened so
    // again, or its headers would fail as they did before.
    Reader reader(bytes, listing.cp932Headers ? NameWay::kCp932Headers : NameWay::kBytes);
    bool warned = false;
    // The number of headers read so far, kept across the whole pass. `indexes` must therefore rise
    // strictly: the reader cannot go back, and a repeated or smaller index would run to the end
    // and fail as missing.
    std::size_t header = 0;
    for (std::size_t k = 0; k < indexes.size(); ++k) {
        if (goOn && !goOn()) return;
        try {
            for (;;) {
                const std::optional<bool> next = reader.Next(warned);
                if (!next) throw reader.Failed(pathOf(k));
                // The archive changed since it was listed.
                if (!*next) throw FileOpenFailure(pathOf(k), OpenRefusal::kMissing);
                // Compares the number of the header just read, then counts it. For {2, 5} the
                // first round reads headers 0, 1 and 2, the second 3, 4 and 5; libarchive skips
                // the data of those passed over.
                if (header++ == indexes[k]) break;
            }
            ReadCurrentEntry(reader, pathOf(k), [&](const PieceReader& read, std::int64_t stated) {
                use(k, read, stated);
            });
        } catch (const std::bad_alloc&) {
            failed(k, std::make_exception_ptr(FileOpenFailure(pathOf(k), OpenRefusal::kNoMemory)));
        } catch (...) {
            // Exceptions thrown by `use` land here as well, and the loop goes on with the next
            // index unless `failed` itself throws.
            failed(k, std::current_exception());
        }
    }
}

}  // namespace velmora
