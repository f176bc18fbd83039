/*
 * Picks the program behind the calculator command: off Windows, SystemCalculator hands the
 * process's PATH to FindCalculator, which tests candidate paths on disk afresh at each call, while
 * on Windows a fixed name is returned without a search.
 */
#include "app/calculator.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace velmora {

#if !defined(_WIN32)

std::optional<std::string> FindCalculator(std::string_view searchPath) {
    static constexpr std::string_view kCalculators[] = {
        "gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"};
    std::vector<std::string_view> folders;
    // For "/usr/bin:/bin" the entries are 0 to 8 and 9 to 13; start is then 14, past the size of
    // 13, which ends the loop.
    for (std::size_t start = 0; start <= searchPath.size();) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string_view::npos) end = searchPath.size();
        const std::string_view folder = searchPath.substr(start, end - start);
        if (!folder.empty() && folder.front() == '/') folders.push_back(folder);
        start = end + 1;
    }
    // Names are the outer loop, so a kcalc in the last folder still wins over an xcalc in the
    // first.
    for (std::string_view name : kCalculators) {
        for (std::string_view folder : folders) {
            std::string path(folder);
            if (path.back() != '/') path += '/';
            path += name;
            std::error_code error;
            if (std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0)
                return path;
        }
    }
    return std::nullopt;
}

std::optional<std::string> SystemCalculator() {
    const char* searchPath = std::getenv("PATH");
    return FindCalculator(searchPath ? searchPath : "");
}

#else

std::optional<std::string> SystemCalculator() { return std::string("calc.exe"); }

#endif

}  // namespace velmora
