// The locale of the archive reader on POSIX: a locale of this thread alone (uselocale), so the
// rest of the program keeps its own.

#include <locale.h>

#include <clocale>

#include "browser/archive_locale.h"

namespace velmora {

ArchiveLocale::ArchiveLocale(Kind kind) {
    locale_t own = newlocale(LC_CTYPE_MASK, kind == Kind::kUtf8 ? "C.UTF-8" : "C",
                             static_cast<locale_t>(nullptr));
    if (!own) return;
    own_ = own;
    saved_ = uselocale(own);
}

ArchiveLocale::~ArchiveLocale() {
    if (!own_) return;
    uselocale(static_cast<locale_t>(saved_));
    freelocale(static_cast<locale_t>(own_));
}

}  // namespace velmora
