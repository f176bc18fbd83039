#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>
#include <string>

#include "browser/display_name.h"

namespace velmora::qt {

// A file or folder name from the file system, in its encoding, as a path to hand to Qt.
inline QString DecodeFileName(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

// A file or folder name, or a text that holds one, for display; the logic keeps the bytes, so a
// name that does not decode still opens.
inline QString DisplayFileName(const std::string& name) {
    if (const std::optional<std::string> utf8 = DisplayNameUtf8(name)) return QString::fromStdString(*utf8);
    return DecodeFileName(name);
}

}  // namespace velmora::qt
