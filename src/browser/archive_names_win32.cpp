#include <archive.h>
#include <archive_entry.h>

#include "browser/archive_names.h"
#include "platform/wide_names.h"

namespace velmora {

void AskForStoredNames(archive* reader) {
    // Names the archive marks as UTF-8 stay UTF-8; formats without the option ignore it.
    archive_read_set_options(reader, "hdrcharset=CP932");
}

std::optional<std::string> StoredName(archive_entry* entry) {
    const wchar_t* name = archive_entry_pathname_w(entry);
    if (!name) return std::nullopt;
    return wide::ToCp932(name);
}

}  // namespace velmora
