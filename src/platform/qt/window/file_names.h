#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>
#include <string>

#include "browser/display_name.h"
#if defined(_WIN32)
#include "platform/wide_names.h"
#endif

namespace velmora::qt {

// A file or folder name from the file system, in its encoding, as a path to hand to Qt.
#if defined(_WIN32)
inline QString DecodeFileName(const std::string& name) {
    return QString::fromStdWString(wide::PathOf(name));
}
#else
inline QString DecodeFileName(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}
#endif

// A file or folder name, or a text that holds one, for display; the logic keeps the bytes, so a
// name that does not decode still opens.
inline QString DisplayFileName(const std::string& name) {
    if (const std::optional<std::string> utf8 = DisplayNameUtf8(name))
        return QString::fromStdString(*utf8);
    return DecodeFileName(name);
}

// A message of the program's for display: its own texts are UTF-8, and a file name or a
// system's text within it is shown as DisplayFileName shows a name.
inline QString DisplayMessage(const std::string& text) {
    return QString::fromStdString(DisplayTextUtf8(text));
}

}  // namespace velmora::qt
