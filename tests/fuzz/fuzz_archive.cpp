// Archives: arbitrary bytes listed and every file in them read as the browser reads them, under
// the sanitizers. Whatever the bytes, a listing gives only clean paths, and a read entry never
// gives more than its header states.
#include <algorithm>
#include <cstring>
#include <string>

#include "browser/archive_reader.h"
#include "fuzz_support.h"
#include "platform/failure.h"
#include "viewer/text_file.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ArchiveBytes archive{
        bytes.size(), [&](char* into, std::size_t count, std::uint64_t offset) {
            if (offset >= bytes.size()) return std::size_t{0};
            const std::size_t n = std::min<std::size_t>(count, bytes.size() - offset);
            std::memcpy(into, bytes.data() + offset, n);
            return n;
        }};
    if (!IsArchive(archive)) return 0;
    ArchiveListing listing;
    try {
        listing = ListArchive(archive, "fuzz");
    } catch (const FileOpenFailure&) {
        return 0;
    }
    std::size_t read = 0;
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
        const ArchiveEntry& entry = listing.entries[i];
        const std::string& path = entry.path;
        fuzz::Check(path.empty() || (path.front() != '/' && path.back() != '/'), "path ends clean",
                    path);
        fuzz::Check(path.find("//") == std::string::npos, "no empty part", path);
        fuzz::Check(("/" + path + "/").find("/../") == std::string::npos, "no part ..", path);
        fuzz::Check(("/" + path + "/").find("/./") == std::string::npos, "no part .", path);
        // A few entries are enough to reach every reader's data paths.
        if (!entry.file || read++ == 8) continue;
        try {
            ReadArchiveEntry(
                archive, listing, i, "fuzz", [&](const PieceReader& reader, std::int64_t stated) {
                    std::size_t total = 0;
                    const DocumentText text = StreamText(
                        [&](char* into, std::size_t count) {
                            const std::size_t got = reader(into, count);
                            total += got;
                            return got;
                        },
                        0, "fuzz");
                    if (stated >= 0)
                        fuzz::Check(total <= static_cast<std::size_t>(stated),
                                    "no more than stated");
                    fuzz::Check(static_cast<std::size_t>(text.Length()) <= 2 * total + 1,
                                "text of the bytes read");
                });
        } catch (const FileOpenFailure&) {
        }
    }
    return 0;
}
