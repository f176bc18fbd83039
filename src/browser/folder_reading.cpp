#include "browser/folder_reading.h"

#include "browser/folder_entries.h"
#include "browser/mask_match.h"
#include "browser/name_order.h"

namespace velmora {

std::string FolderErrorMessage(const std::string& folder, int error) {
    return "フォルダー " + folder + " は開けません (" + FolderErrorText(error) + ")";
}

std::vector<std::string> ReadFileList(const std::string& folder, std::string_view maskList) {
    EnterFolder(folder);
    // The folder is now the current directory: reading "." reads exactly what was entered,
    // even if the path is renamed meanwhile.
    FolderEntries entries(".", folder);
    const std::vector<MaskPattern> patterns = CompileMaskList(maskList);
    std::vector<std::string> names;
    while (const std::optional<std::string_view> name = entries.Next()) {
        bool isFile = false;
        bool kindKnown = false;
        const MaskName candidate(*name);
        for (const MaskPattern& pattern : patterns) {
            if (!pattern.Matches(candidate)) continue;
            // The kind is asked only of names that match, and only once.
            if (!kindKnown) {
                isFile = entries.Kind() == EntryKind::File;
                kindKnown = true;
            }
            if (!isFile) break;
            names.emplace_back(*name);
        }
    }
    SortNames(names);
    return names;
}

std::vector<std::string> ReadSubFolders(const std::string& folder) {
    FolderEntries entries(folder, folder);
    std::vector<std::string> names;
    while (const std::optional<std::string_view> name = entries.Next())
        if (entries.Kind() == EntryKind::Folder) names.emplace_back(*name);
    SortNames(names);
    return names;
}

}  // namespace velmora
