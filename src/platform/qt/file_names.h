#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

namespace velmora::qt {

// A file or folder name from the file system, in its encoding, for display; the logic keeps
// the bytes, so a name that does not decode still opens.
inline QString DecodeFileName(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

}  // namespace velmora::qt
