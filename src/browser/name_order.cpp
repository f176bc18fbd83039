/*
 * Orders names by comparing binary collation keys instead of calling ICU for each comparison.
 * SortNames makes one key per name through KeyMaker, sorts indices by those keys and then moves
 * the names into that order. The collator is opened on first use and shared by later sorts;
 * without it the keys are the names' bytes with ASCII letters folded.
 */
#include "browser/name_order.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <memory>
#include <numeric>

namespace velmora {
namespace {

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// Opened once for the run; nullptr when ICU has no collation data, and then the names are
// ordered by their bytes with the ASCII letters folded.
const UCollator* NameCollator() {
    // A failed opening is kept as well: the null pointer stays for the run and ICU is not asked
    // again.
    static const std::unique_ptr<UCollator, CollatorCloser> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* opened = ucol_open("ja", &status);
        // ICU warnings, such as a fallback to default rules, do not count as failure, so a
        // collator opened that way is still used.
        if (U_FAILURE(status)) {
            if (opened) ucol_close(opened);
            return std::unique_ptr<UCollator, CollatorCloser>();
        }
        ucol_setStrength(opened, UCOL_SECONDARY);
        return std::unique_ptr<UCollator, CollatorCloser>(opened);
    }();
    return collator.get();
}

std::string FoldedBytes(const std::string& name) {
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// The collation key of one name; the UTF-16 buffer is reused from name to name.
class KeyMaker {
public:
    explicit KeyMaker(const UCollator* collator) : collator_(collator) {}

    std::string KeyOf(const std::string& name) {
        if (!collator_) return FoldedBytes(name);
        // The extra unit leaves room for the terminating zero.
        utf16_.resize(name.size() + 1);
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        // A UTF-16 form never has more units than the UTF-8 form has bytes.
        u_strFromUTF8WithSub(utf16_.data(), static_cast<int32_t>(utf16_.size()), &length,
                             name.data(), static_cast<int32_t>(name.size()), 0xFFFD, nullptr,
                             &status);
        if (U_FAILURE(status)) return FoldedBytes(name);
        // A first guess that usually spares the second call: a name of 10 bytes gets 56.
        std::string key(name.size() * 4 + 16, '\0');
        int32_t keyLength = ucol_getSortKey(collator_, utf16_.data(), length,
                                            reinterpret_cast<uint8_t*>(key.data()),
                                            static_cast<int32_t>(key.size()));
        // ICU returns the length it needs even when the buffer is too small, and the content is
        // then unusable, so the key is made again at the full size.
        if (keyLength > static_cast<int32_t>(key.size())) {
            key.resize(static_cast<std::size_t>(keyLength));
            keyLength = ucol_getSortKey(collator_, utf16_.data(), length,
                                        reinterpret_cast<uint8_t*>(key.data()),
                                        static_cast<int32_t>(key.size()));
        }
        key.resize(static_cast<std::size_t>(keyLength));
        return key;
    }

private:
    const UCollator* collator_;
    std::vector<UChar> utf16_;
};

}  // namespace

void SortNames(std::vector<std::string>& names) {
    KeyMaker maker(NameCollator());
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) keys.push_back(maker.KeyOf(name));

    // Indices are sorted rather than names, so that keys[i] goes on belonging to names[i] while
    // the order changes.
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // std::string compares its characters as unsigned bytes, which is the order sort keys are
        // made for. README and readme have equal keys, and "R" (0x52) before "r" (0x72) puts
        // README first.
        const int byKey = keys[a].compare(keys[b]);
        return byKey != 0 ? byKey < 0 : names[a] < names[b];
    });

    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    // `order` holds each index once, so no name is moved from twice; the comparisons, which read
    // `names`, are over by now.
    for (const std::size_t i : order) sorted.push_back(std::move(names[i]));
    names = std::move(sorted);
}

}  // namespace velmora
