/*
 * Builds archives in memory as byte strings for tests that read them. StoredZip and StoredLzh
 * write each header field by hand without compression, which lets a caller choose flags, raw names
 * and even a wrong size; WrittenArchive leaves format and compression to libarchive through
 * Writer. ZipBomb takes such an archive and overwrites its size fields afterwards. The handwritten
 * formats share the little-endian helpers and the two checksums, and their headers depend on the
 * order of the writes, because offsets and lengths are taken from the strings as they grow.
 */
#include "support/archive_bytes.h"

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "browser/archive_locale.h"

namespace velmora::testing {
namespace {

// Appends the low 16 bits with the low byte first, so 0x1234 becomes 34 12. Higher bits are
// dropped, so a length passed here has to fit in 16 bits.
void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// Overwrites four bytes in place, low byte first, without changing the length. The range from at
// to at + 3 must lie inside the string.
void Set32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The CRC-32 that ZIP uses, worked out bit by bit. For the text 123456789 it gives 0xCBF43926, and
// for empty data 0.
std::uint32_t Crc32(const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        // The subtraction turns the low bit into a mask, all ones or all zeros, so the polynomial
        // is applied only when a one is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The CRC-16 that LZH uses. It starts at 0 and is not inverted at the end, unlike the CRC-32
// above, so 123456789 gives 0xBB3D.
std::uint16_t Crc16(const std::string& data) {
    std::uint16_t crc = 0;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = static_cast<std::uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

}  // namespace

// Writes a local header and the data for each member, then the central directory and its end
// record. A statedSize of 0 or more replaces the uncompressed size in both headers, while the
// compressed size stays true, so the data can still be found. With no members only the 22-byte end
// record is left.
std::string StoredZip(const std::vector<Member>& members, std::uint16_t flags,
                      std::int64_t statedSize) {
    std::string out, central;
    for (const Member& m : members) {
        // Taken before the local header is written, because the central directory points to the
        // header's first byte. A first member named a.txt with 3 bytes of data takes 30 + 5 + 3
        // bytes, so the second starts at 38.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = Crc32(m.data);
        const auto size = static_cast<std::uint32_t>(m.data.size());
        const auto stated = statedSize >= 0 ? static_cast<std::uint32_t>(statedSize) : size;
        Put32(out, 0x04034b50);
        Put16(out, 20);
        // The flags go into both headers as given and change nothing else: names, sizes and
        // checksums are written the same way whatever they say.
        Put16(out, flags);
        Put16(out, 0);  // stored
        Put16(out, 0);
        // An MS-DOS date with year 0, month 1 and day 1, that is 1 January 1980, the earliest
        // valid one.
        Put16(out, 0x21);
        Put32(out, crc);
        Put32(out, size);
        Put32(out, stated);
        Put16(out, static_cast<std::uint32_t>(m.name.size()));
        // The extra field is written only here; the central directory states a length of 0 for it.
        Put16(out, static_cast<std::uint32_t>(m.zipExtra.size()));
        out += m.name;
        out += m.zipExtra;
        out += m.data;
        Put32(central, 0x02014b50);
        Put16(central, 20);
        Put16(central, 20);
        Put16(central, flags);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0x21);
        Put32(central, crc);
        Put32(central, size);
        Put32(central, stated);
        Put16(central, static_cast<std::uint32_t>(m.name.size()));
        for (int i = 0; i < 4; ++i) Put16(central, 0);  // extra, comment, disk, internal
        Put32(central, 0);                              // external
        Put32(central, offset);
        central += m.name;
    }
    // Must be read before the directory is appended, since the end record states where the
    // directory begins.
    const auto centralAt = static_cast<std::uint32_t>(out.size());
    out += central;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(members.size()));
    Put16(out, static_cast<std::uint32_t>(members.size()));
    Put32(out, static_cast<std::uint32_t>(central.size()));
    Put32(out, centralAt);
    Put16(out, 0);
    return out;
}

// Builds the Info-ZIP Unicode Path extra field, for use as a member's zipExtra. The CRC is that of
// the name in the header, by which a reader can tell that the two names belong together.
std::string UnicodePathField(const std::string& stored, const std::string& utf8) {
    std::string field;
    Put16(field, 0x7075);
    // Counts what follows the size itself: one version byte, four bytes of CRC and the name. A
    // 10-byte name gives 15.
    Put16(field, static_cast<std::uint32_t>(5 + utf8.size()));
    field += '\x01';
    Put32(field, Crc32(stored));
    return field + utf8;
}

// Members at even indexes get a level 0 header and those at odd indexes a level 2 header, so two
// members are enough to cover both. Names use the backslash between folders.
std::string StoredLzh(const std::vector<Member>& members) {
    std::string out;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        const auto size = static_cast<std::uint32_t>(m.data.size());
        if (i % 2 == 0) {
            // Level 0: the whole path in the name field.
            std::string body = "-lh0-";
            Put32(body, size);
            Put32(body, size);
            Put32(body, 0x00210000);  // time and date
            body += '\x20';           // attribute
            body += '\x00';           // level
            body += static_cast<char>(m.name.size());
            body += m.name;
            Put16(body, Crc16(m.data));
            unsigned sum = 0;
            for (unsigned char c : body) sum += c;
            // The size leaves out itself and the checksum byte. The body is 22 bytes plus the
            // name, so a name of up to 233 bytes fits in the one-byte size.
            out += static_cast<char>(body.size());
            out += static_cast<char>(sum & 0xFF);
            out += body;
        } else {
            // Level 2: the file name and the folder in extended headers, folders ended by 0xFF.
            const std::size_t cut = m.name.rfind('\\');
            std::string file = cut == std::string::npos ? m.name : m.name.substr(cut + 1);
            std::string folder = cut == std::string::npos ? std::string() : m.name.substr(0, cut);
            for (char& c : folder)
                if (c == '\\') c = '\xFF';
            std::string extended;
            const auto header = [&extended](char type, const std::string& data) {
                // The stated size includes its own two bytes and the type byte, hence the 3.
                Put16(extended, static_cast<std::uint32_t>(data.size() + 3));
                extended += type;
                extended += data;
            };
            // The header's CRC comes first, written once the whole header is known.
            header('\x00', std::string(2, '\0'));
            header('\x01', file);
            if (!folder.empty()) header('\x02', folder + '\xFF');
            std::string h;
            Put16(h, 0);  // total header size, set below
            h += "-lh0-";
            Put32(h, size);
            Put32(h, size);
            Put32(h, 0);  // Unix time
            h += '\x20';
            h += '\x02';
            Put16(h, Crc16(m.data));
            h += 'U';
            h += extended;
            Put16(h, 0);  // no more extended headers
            // The total size has to be in place before the checksum is taken, because the checksum
            // covers the whole header with its own two bytes still zero.
            h[0] = static_cast<char>(h.size() & 0xFF);
            h[1] = static_cast<char>(h.size() >> 8);
            const std::uint16_t crc = Crc16(h);
            // The fixed part up to the system byte takes 24 bytes; the size and type of the first
            // extended header take 3 more, which puts the CRC at 27.
            const std::size_t crcAt = 2 + 5 + 4 + 4 + 4 + 1 + 1 + 2 + 1 + 3;
            h[crcAt] = static_cast<char>(crc & 0xFF);
            h[crcAt + 1] = static_cast<char>(crc >> 8);
            out += h;
        }
        out += m.data;
    }
    // A header size of zero marks the end of the archive.
    out += '\0';
    return out;
}

namespace {

// Writes in a UTF-8 locale of the thread's own, with the names given as UTF-8, so that names
// outside ASCII reach the formats.
struct Writer {
    // Opens an archive that is written into the buffer; an empty filter name means no compression
    // around the format.
    Writer(const std::string& format, const std::string& filter, std::size_t room)
        : a(archive_write_new()) {
        if (archive_write_set_format_by_name(a, format.c_str()) != ARCHIVE_OK ||
            (!filter.empty() && archive_write_add_filter_by_name(a, filter.c_str()) != ARCHIVE_OK))
            throw std::runtime_error(archive_error_string(a));
        // Keeps libarchive from padding the last block, so the result ends where the format ends.
        archive_write_set_bytes_in_last_block(a, 1);
        // The buffer cannot grow once libarchive has its address, so it is sized beforehand: the
        // names and data plus 1 MiB for headers and padding.
        buffer.resize(room + (1u << 20));
        if (archive_write_open_memory(a, buffer.data(), buffer.size(), &used) != ARCHIVE_OK)
            throw std::runtime_error(archive_error_string(a));
    }
    ~Writer() { archive_write_free(a); }
    void Add(const std::string& name, const std::string& data, std::int64_t size) {
        archive_entry* e = archive_entry_new();
#if defined(_WIN32)
        // The C run time of Windows has no UTF-8 locale: the name goes in as UTF-16.
        archive_entry_copy_pathname_w(
            e, std::filesystem::path(std::u8string(name.begin(), name.end())).wstring().c_str());
#else
        archive_entry_update_pathname_utf8(e, name.c_str());
#endif
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, size);
        archive_write_header(a, e);
        archive_write_data(a, data.data(), data.size());
        archive_entry_free(e);
    }
    // Closing writes the format's closing records and brings the used count up to date, so the
    // bytes are cut out only after it. Call it once, after the last Add.
    std::string Finish() {
        archive_write_close(a);
        return buffer.substr(0, used);
    }
    // Declared before the archive, so the locale is set before archive_write_new runs and is given
    // up only after the destructor has freed the archive.
    ArchiveLocale utf8{ArchiveLocale::Kind::kUtf8};
    archive* a;
    std::string buffer;
    std::size_t used = 0;
};

}  // namespace

std::string WrittenArchive(const std::string& format, const std::string& filter,
                           const std::vector<Member>& members) {
    std::size_t room = 0;
    for (const Member& m : members) room += m.name.size() + m.data.size();
    Writer writer(format, filter, room);
    for (const Member& m : members)
        writer.Add(m.name, m.data, static_cast<std::int64_t>(m.data.size()));
    return writer.Finish();
}

// Packs a run of one letter, which compresses very well, and then makes the size fields claim
// something else. With 1000000 and 10 the data still unpacks to a million bytes while the headers
// speak of 10.
std::string ZipBomb(std::size_t realSize, std::int64_t claimedSize) {
    std::string zip = WrittenArchive("zip", "", {{"bomb.txt", std::string(realSize, 'A')}});
    // Every size field that states the uncompressed size: the central directory's, and the local
    // header's or the data descriptor's.
    for (std::size_t at = zip.find("PK\x01\x02"); at != std::string::npos;
         at = zip.find("PK\x01\x02", at + 4))
        Set32(zip, at + 24, static_cast<std::uint32_t>(claimedSize));
    for (std::size_t at = zip.find("PK\x07\x08"); at != std::string::npos;
         at = zip.find("PK\x07\x08", at + 4))
        Set32(zip, at + 12, static_cast<std::uint32_t>(claimedSize));
    const std::size_t local = zip.find("PK\x03\x04");
    // A zero here means that the writer left the size to the data descriptor, patched above, so
    // the field stays zero.
    if (local != std::string::npos && std::memcmp(zip.data() + local + 22, "\0\0\0\0", 4) != 0)
        Set32(zip, local + 22, static_cast<std::uint32_t>(claimedSize));
    return zip;
}

}  // namespace velmora::testing
