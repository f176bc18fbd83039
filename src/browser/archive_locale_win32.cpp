// The locale of the archive reader on Windows: the C run time's locale made one of this thread
// alone, set to "C" or to UTF-8, and put back afterwards.

#include <locale.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "browser/archive_locale.h"

namespace velmora {

ArchiveLocale::ArchiveLocale(Kind kind) {
    const int mode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    char* saved = previous ? _strdup(previous) : nullptr;
    if (!std::setlocale(LC_CTYPE, kind == Kind::kUtf8 ? ".UTF-8" : "C")) {
        std::free(saved);
        _configthreadlocale(mode);
        return;
    }
    saved_ = saved;
    // The thread's locale mode, stored as a number.
    own_ = reinterpret_cast<void*>(static_cast<std::intptr_t>(mode));
}

ArchiveLocale::~ArchiveLocale() {
    if (!saved_) return;
    std::setlocale(LC_CTYPE, static_cast<const char*>(saved_));
    std::free(saved_);
    _configthreadlocale(static_cast<int>(reinterpret_cast<std::intptr_t>(own_)));
}

}  // namespace velmora
