#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "browser/path_rules.h"
#if defined(_WIN32)
#include "platform/wide_names.h"
#endif

namespace velmora::testing {

// The path of a file named as the logic names it: its bytes on POSIX, code page 932 on Windows.
inline std::filesystem::path FileSystemPath(const std::string& path) {
#if defined(_WIN32)
    return wide::PathOf(path);
#else
    return path;
#endif
}

// A folder and an entry joined as the system joins them; an entry of several components
// ("sub/in.txt") gets the system's separator between them too. No second byte of a code page
// 932 character is a "/".
inline std::string Join(const std::string& folder, std::string entry) {
    if (paths::kNative == paths::Style::Windows)
        std::replace(entry.begin(), entry.end(), '/', '\\');
    return paths::JoinFileName(folder, entry);
}

// A fresh folder under the system's temporary folder, removed with everything in it at the
// end; the process's current directory is put back too, since reading a file list moves it.
struct TempFolder {
    TempFolder() : previousDirectory(std::filesystem::current_path()) {
        // A random name that nobody else made: create_directory says whether it was new.
        static std::mt19937_64 random{std::random_device{}()};
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (;;) {
            const std::filesystem::path candidate =
                base / ("velmora-test-" + std::to_string(random() % 1000000000));
            if (std::filesystem::create_directory(candidate)) {
                path = candidate.string();
                return;
            }
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previousDirectory, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;

    // Writes a file of these bytes into the folder and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string file = Join(path, name);
        std::ofstream(FileSystemPath(file), std::ios::binary) << bytes;
        return file;
    }
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path previousDirectory;
    std::string path;
};

}  // namespace velmora::testing
