// The drives of the drive list: the mount points of the machine's real file systems.

#include <algorithm>
#include <iterator>
#include <set>

#include "browser/drive_combo_box.h"

namespace velmora {
namespace {

// File systems that hold no user files: kernel interfaces, memory scratch, container layers
// and package images.
bool IsPseudoFileSystem(std::string_view type) {
    // The lookup takes the exact type name, so "fuse.portal" is dropped while a type such as
    // "fuse.sshfs" passes. The views point at string literals, which last for the whole run.
    static const std::set<std::string_view> kPseudo = {
        "autofs",      "binfmt_misc", "bpf",       "cgroup",   "cgroup2", "configfs",
        "debugfs",     "devpts",      "devtmpfs",  "efivarfs", "fusectl", "fuse.gvfsd-fuse",
        "fuse.portal", "fuse.lxcfs",  "hugetlbfs", "mqueue",   "nfsd",    "nsfs",
        "overlay",     "proc",        "pstore",    "ramfs",    "rootfs",  "rpc_pipefs",
        "securityfs",  "selinuxfs",   "squashfs",  "sysfs",    "tmpfs",   "tracefs"};
    return kPseudo.contains(type);
}

// The table writes a space, a tab, a line break and a backslash in a field as "\040", "\011",
// "\012" and "\134".
std::string Unescape(std::string_view field) {
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The bound keeps all three digits inside the field; a backslash without three octal
        // digits after it is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
            isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            // For "\040" this is 0 * 64 + 4 * 8 + 0 = 32, a space; "\134" gives 64 + 24 + 4 = 92,
            // the backslash.
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            // Together with the loop's own step this passes all four characters, so a decoded
            // backslash is never taken as the start of another escape.
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// The first `count` fields of a line, separated by blanks.
std::vector<std::string_view> Fields(std::string_view line, std::size_t count) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (fields.size() < count) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // Reached at the end of a blank or short line: the result then has fewer than `count`
        // fields, and the caller has to check its size.
        if (i == line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// "/dev/sda1" on "/media/usb" becomes "/media/usb [sda1]". A device without a slash is shown
// whole, and one that ends in a slash leaves only the mount point.
std::string LabelOf(const std::string& mountPoint, const std::string& device) {
    const std::size_t slash = device.rfind('/');
    const std::string deviceName = slash == std::string::npos ? device : device.substr(slash + 1);
    return deviceName.empty() ? mountPoint : mountPoint + " [" + deviceName + "]";
}

}  // namespace

// The result begins with the root even when the table is empty or the root's own line is skipped,
// as for an "overlay" root; the other drives follow in byte order of their mount points.
std::vector<DriveComboBox::Drive> DrivesFromMountTable(std::string_view table) {
    DriveComboBox::Drive root{"/", "/"};
    std::vector<DriveComboBox::Drive> others;
    std::size_t start = 0;
    while (start < table.size()) {
        std::size_t end = table.find('\n', start);
        if (end == std::string_view::npos) end = table.size();
        // Splitting comes before unescaping: a space inside a mount point is still "\040" here and
        // cannot break the field in two.
        const std::vector<std::string_view> fields = Fields(table.substr(start, end - start), 3);
        // Moved on before the checks below, since their `continue` would otherwise read the same
        // line forever.
        start = end + 1;
        if (fields.size() < 3 || IsPseudoFileSystem(fields[2])) continue;
        const std::string device = Unescape(fields[0]);
        const std::string mountPoint = Unescape(fields[1]);
        if (mountPoint.empty() || mountPoint.front() != '/') continue;
        // A later mount on the same point hides the earlier one: the later line wins.
        DriveComboBox::Drive drive{mountPoint, LabelOf(mountPoint, device)};
        // The root is kept out of `others` so that sorting cannot move it and the duplicate search
        // never meets it.
        if (mountPoint == "/") {
            root = std::move(drive);
            continue;
        }
        const auto same =
            std::find_if(others.begin(), others.end(),
                         [&](const DriveComboBox::Drive& d) { return d.mountPoint == mountPoint; });
        if (same != others.end())
            *same = std::move(drive);
        else
            others.push_back(std::move(drive));
    }
    std::sort(others.begin(), others.end(),
              [](const DriveComboBox::Drive& a, const DriveComboBox::Drive& b) {
                  return a.mountPoint < b.mountPoint;
              });
    std::vector<DriveComboBox::Drive> drives{std::move(root)};
    std::move(others.begin(), others.end(), std::back_inserter(drives));
    return drives;
}

}  // namespace velmora
