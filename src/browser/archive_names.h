#pragma once

#include <optional>
#include <string>

struct archive;
struct archive_entry;

// How an archive's names are read as stored, one file per system (archive_names_posix.cpp,
// archive_names_win32.cpp). On POSIX libarchive hands the stored bytes over unconverted. On
// Windows it keeps names as UTF-16 and would take unmarked bytes for the machine's ANSI code
// page (and turn every "\" into "/", the second byte of a character such as 表 included), so
// there it is told that unmarked names are code page 932, and each name comes back from UTF-16.
namespace velmora {

// Called before the archive is opened.
void AskForStoredNames(archive* reader);

// The entry's name as the logic keeps names: the stored bytes (POSIX), or code page 932 with
// "〓" for what it lacks (Windows). nullopt when the name cannot be read so; on POSIX, a name
// the archive marks as Unicode.
std::optional<std::string> StoredName(archive_entry* entry);

}  // namespace velmora
