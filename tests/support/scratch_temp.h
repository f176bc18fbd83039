#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace velmora::testing {

// Points the system's temporary folder at `folder` for as long as it lives: TMPDIR on POSIX,
// TMP and TEMP on Windows. Whatever a reader might unpack to a temporary folder then lands
// where a test can see it.
class ScratchTempFolder {
  public:
    explicit ScratchTempFolder(const std::string& folder) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            Set(name, folder);
        }
    }
    ~ScratchTempFolder() {
        for (std::size_t i = 0; i < saved_.size(); ++i) Set(kNames[i], saved_[i]);
    }
    ScratchTempFolder(const ScratchTempFolder&) = delete;
    ScratchTempFolder& operator=(const ScratchTempFolder&) = delete;

  private:
#if defined(_WIN32)
    static constexpr const char* kNames[] = {"TMP", "TEMP"};
    static void Set(const char* name, const std::optional<std::string>& value) {
        _putenv_s(name, value ? value->c_str() : "");
    }
#else
    static constexpr const char* kNames[] = {"TMPDIR"};
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
#endif
    std::vector<std::optional<std::string>> saved_;
};

}  // namespace velmora::testing
