#pragma once

// libarchive converts the names it reads from the archive's character set to the one of the
// current locale, and fails a name that the locale cannot hold. Whoever reads names sets, for
// the thread and as long as the reader lives, the locale whose conversion it relies on: one
// file per system (archive_locale_posix.cpp, archive_locale_win32.cpp).
namespace velmora {

class ArchiveLocale {
  public:
    enum class Kind {
        // Bytes pass as they are and nothing else converts: a name the archive marks as
        // Unicode fails, which tells it from one stored as plain bytes.
        kBytes,
        // Every name is converted to UTF-8.
        kUtf8,
    };
    explicit ArchiveLocale(Kind kind);
    ~ArchiveLocale();
    ArchiveLocale(const ArchiveLocale&) = delete;
    ArchiveLocale& operator=(const ArchiveLocale&) = delete;

  private:
    void* own_ = nullptr;
    void* saved_ = nullptr;
};

}  // namespace velmora
