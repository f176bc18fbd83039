#pragma once

#include <QByteArray>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/clipboard.h"

namespace velmora::qt {

// The byte forms in which the clipboard's text goes to another program, as the toolkit makes
// them: UTF-8 (text/plain, UTF8_STRING), or Latin-1 with a '?' for every unit outside it
// (STRING and TEXT, which the X11 conventions define as Latin-1).
enum class TextForm { kUtf8, kLatin1 };

// One program's paste of a text, made a chunk at a time from the text's pieces, so that the
// whole text never exists in either form: what a chunk needs is decoded when it is asked for.
class TextTransfer {
  public:
    // A null source is an empty text.
    TextTransfer(std::shared_ptr<const platform::TextSource> source, TextForm form);

    // Whether every byte of the text was handed out.
    bool Finished() const { return next_ >= size_; }
    // The next bytes of the text in its form, at most `maxBytes` (at least 8) and not empty
    // unless the text is finished.
    QByteArray NextChunk(std::size_t maxBytes);
    // A number of bytes the whole text in its form certainly reaches: no character or line
    // break of the source gives fewer bytes than half of those it is decoded from.
    std::size_t LeastSize() const { return size_ / 2; }

  private:
    std::shared_ptr<const platform::TextSource> source_;
    TextForm form_;
    std::size_t size_ = 0;
    std::size_t next_ = 0;
    std::u16string piece_;
};

}  // namespace velmora::qt
