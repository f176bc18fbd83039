#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small archives made in memory for the tests, byte by byte where a test needs exact control of
// names and flags, and through libarchive's writer for the compressed formats.
namespace velmora::testing {

struct Member {
    std::string name;  // bytes as stored in the archive
    std::string data;
    std::string zipExtra = {};  // a zip member's extra field
};

// A zip's Unicode path extra field (0x7075) that gives `utf8` as the name stored as `stored`.
std::string UnicodePathField(const std::string& stored, const std::string& utf8);

// General-purpose flags of a zip member.
constexpr std::uint16_t kZipEncrypted = 0x0001;
constexpr std::uint16_t kZipUtf8Name = 0x0800;

// A zip whose members are stored (method 0) with these flags; `statedSize`, when not -1,
// replaces the uncompressed size that the headers state.
std::string StoredZip(const std::vector<Member>& members, std::uint16_t flags = 0,
                      std::int64_t statedSize = -1);

// An lzh of level-0 and level-2 headers in turn, members stored (-lh0-); names are code page
// 932 with "\" between folders.
std::string StoredLzh(const std::vector<Member>& members);

// An archive written by libarchive: format "7zip", "zip", "ustar" or "pax", filter "" or
// "gzip". Names are UTF-8; no folder entries are written.
std::string WrittenArchive(const std::string& format, const std::string& filter,
                           const std::vector<Member>& members);

// A deflated zip whose one member holds `realSize` zero bytes while its headers claim
// `claimedSize`: a bomb.
std::string ZipBomb(std::size_t realSize, std::int64_t claimedSize);

}  // namespace velmora::testing
