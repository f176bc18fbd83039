#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// A failure that a handler lets reach the framework's report. The message is display text
// (UTF-8) without the final "." that the report adds.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

// "ﾌｧｲﾙ %s は開けません": the platform's message for a file that cannot be opened.
// `path` is in the file system's encoding.
std::string CannotOpenFileMessage(const std::string& path);

// "行を挿入できません": the list refused an entry.
std::string CannotInsertLineMessage();

}  // namespace velmora
