#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace velmora::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the
// end; the process's current directory is put back too, since reading a file list moves it.
struct TempFolder {
    TempFolder() : previousDirectory(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previousDirectory, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;

    // Writes a file of these bytes into the folder and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string file = path + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path previousDirectory;
    std::string path;
};

}  // namespace velmora::testing
