/*
 * Copies each stored name out of libarchive's entry unconverted; a null name gives nullopt.
 */
#include <archive.h>
#include <archive_entry.h>

#include "browser/archive_names.h"

namespace velmora {

void AskForStoredNames(archive*) {}

std::optional<std::string> StoredName(archive_entry* entry) {
    const char* name = archive_entry_pathname(entry);
    if (!name) return std::nullopt;
    return std::string(name);
}

}  // namespace velmora
