/*
 * Turns a refusal to open a file into the two lines the user is shown. An error number is first
 * sorted into an OpenRefusal, whose constructor builds the message from the path and the cause
 * from the refusal. The exception carries both as finished strings, and ReportText joins them when
 * the failure is reported.
 */
#include "platform/failure.h"

#include <new>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#endif

namespace velmora {

FileOpenFailure::FileOpenFailure(const std::string& path, OpenRefusal refusal,
                                 const std::string& systemMessage)
    : Failure(CannotOpenFileMessage(path), RefusalCause(refusal, systemMessage)),
      refusal_(refusal) {}

namespace {

std::string WithDetail(const std::string& cause, const std::string& detail) {
    return detail.empty() ? cause : cause + " (" + detail + ")";
}

}  // namespace

// Only kDamaged and kUnsupported append the detail in brackets; the other fixed causes ignore it.
std::string RefusalCause(OpenRefusal refusal, const std::string& systemMessage) {
    switch (refusal) {
        case OpenRefusal::kMissing:
            return "見つかりません";
        case OpenRefusal::kFolder:
            return "フォルダです";
        case OpenRefusal::kNotRegular:
            return "通常のファイルではありません";
        case OpenRefusal::kLocked:
            return "他のプログラムが使用中です";
        case OpenRefusal::kNoPermission:
            return "読み取りの権限がありません";
        case OpenRefusal::kTooLarge:
            return "大きすぎます（2 GB まで）";
        case OpenRefusal::kNoMemory:
            return "メモリが不足しています";
        case OpenRefusal::kEncrypted:
            return "暗号化されています";
        case OpenRefusal::kDamaged:
            return WithDetail("書庫が壊れています", systemMessage);
        case OpenRefusal::kUnsupported:
            return WithDetail("この書庫の形式または圧縮方式には対応していません", systemMessage);
        // kSystem leaves the switch and returns the system's message alone; if that is empty, the
        // report has no second line.
        case OpenRefusal::kSystem:
            break;
    }
    return systemMessage;
}

// No number leads to kNotRegular, kEncrypted, kDamaged or kUnsupported, nor on Windows to kFolder
// or kTooLarge.
FileOpenFailure FileOpenFailureFor(const std::string& path, int systemError) {
#if defined(_WIN32)
    switch (systemError) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return FileOpenFailure(path, OpenRefusal::kMissing);
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return FileOpenFailure(path, OpenRefusal::kLocked);
        case ERROR_ACCESS_DENIED:
            return FileOpenFailure(path, OpenRefusal::kNoPermission);
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return FileOpenFailure(path, OpenRefusal::kNoMemory);
        default:
            return FileOpenFailure(path, OpenRefusal::kSystem,
                                   std::system_category().message(systemError));
    }
#else
    switch (systemError) {
        case ENOENT:
        case ENOTDIR:
            return FileOpenFailure(path, OpenRefusal::kMissing);
        case EISDIR:
            return FileOpenFailure(path, OpenRefusal::kFolder);
        case EWOULDBLOCK:
            return FileOpenFailure(path, OpenRefusal::kLocked);
        case EACCES:
        case EPERM:
            return FileOpenFailure(path, OpenRefusal::kNoPermission);
        case EFBIG:
        case EOVERFLOW:
            return FileOpenFailure(path, OpenRefusal::kTooLarge);
        case ENOMEM:
            return FileOpenFailure(path, OpenRefusal::kNoMemory);
        default:
            // The number is an errno value here, which generic_category describes; the Windows
            // branch needs system_category for its own codes.
            return FileOpenFailure(path, OpenRefusal::kSystem,
                                   std::generic_category().message(systemError));
    }
#endif
}

std::string CannotOpenFileMessage(const std::string& path) {
    return "ﾌｧｲﾙ " + path + " は開けません";
}

std::string CannotInsertLineMessage() { return "行を挿入できません"; }

std::string ReportText(const std::exception& failure) {
    // Tested first because the what() of a bad_alloc is implementation-defined text, not a message
    // for the user.
    if (dynamic_cast<const std::bad_alloc*>(&failure)) return "メモリが不足しています.";
    std::string text = std::string(failure.what()) + ".";
    // The cast gives null for exceptions of other types, which then report their message alone.
    // For a.txt and ENOENT the result is "ﾌｧｲﾙ a.txt は開けません." with "見つかりません" on the next line.
    if (const auto* withCause = dynamic_cast<const Failure*>(&failure);
        withCause && !withCause->Cause().empty())
        text += "\n" + withCause->Cause();
    return text;
}

}  // namespace velmora
