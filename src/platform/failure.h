#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace velmora {

// A failure that a handler lets reach the framework's report. The message is display text
// (UTF-8) without the final "." that the report adds; the cause, when there is one, is the
// report's second line and says why.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message, std::string cause = {})
        : std::runtime_error(message), cause_(std::move(cause)) {}

    const std::string& Cause() const { return cause_; }

private:
    std::string cause_;
};

// Why a file could not be opened (or read through).
enum class OpenRefusal {
    kMissing,       // no such file, or a folder on its path is missing
    kFolder,        // the path names a folder
    kNotRegular,    // a FIFO, a device or a socket
    kLocked,        // another program holds it
    kNoPermission,  // reading it is not permitted
    kTooLarge,      // its text would be longer than a document holds
    kNoMemory,      // an allocation failed while it was read
    kEncrypted,     // an archive's entry that needs a password
    kDamaged,       // a corrupt archive or entry, or one that outgrew its stated size
    kUnsupported,   // an archive's method or format that cannot be read
    kSystem,        // anything else: the system's own message says what
};

// "ﾌｧｲﾙ %s は開けません", with the refusal's cause as the second line of the report.
class FileOpenFailure : public Failure {
public:
    // `systemMessage` is the cause of a kSystem refusal.
    FileOpenFailure(const std::string& path, OpenRefusal refusal, const std::string& systemMessage = {});

    OpenRefusal Refusal() const { return refusal_; }
    // The same refusal reported for another spelling of the path (the one the user typed).
    FileOpenFailure Naming(const std::string& path) const { return FileOpenFailure(path, refusal_, Cause()); }

private:
    OpenRefusal refusal_;
};

// The refusal for an error number that opening or reading a file reported (errno on POSIX,
// GetLastError on Windows).
FileOpenFailure FileOpenFailureFor(const std::string& path, int systemError);

// The cause line of a refusal; for kSystem the system's message is the cause, for the others
// it follows the program's words in brackets when there is one.
std::string RefusalCause(OpenRefusal refusal, const std::string& systemMessage = {});

// "ﾌｧｲﾙ %s は開けません": the platform's message for a file that cannot be opened.
// `path` is in the file system's encoding.
std::string CannotOpenFileMessage(const std::string& path);

// "行を挿入できません": the list refused an entry.
std::string CannotInsertLineMessage();

// What the framework's report of a failure shows: its message and ".", then its cause on a line
// of its own; a failed allocation says "メモリが不足しています.".
std::string ReportText(const std::exception& failure);

}  // namespace velmora
