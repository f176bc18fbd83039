#pragma once

#include <QByteArray>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/clipboard.h"

namespace velmora::qt {

// The byte forms in which the clipboard's text goes to another program, as the toolkit makes
// them: UTF-8 (text/plain, UTF8_STRING), or Latin-1 with a '?' for every unit outside it
// (STRING and TEXT, which the X11 conventions define as Latin-1).
enum class TextForm { kUtf8, kLatin1 };

// One program's paste of a text, made a chunk at a time from the text's pieces, so that the
// whole text never exists in either form. Once asked to run ahead, a thread of its own makes
// the next few chunks while the requestor reads, so that the window's thread only hands them
// on; the text's bytes never change, so the thread reads them without a lock.
class TextTransfer {
  public:
    // A null source is an empty text. `chunkBytes` is at least 8.
    TextTransfer(std::shared_ptr<const platform::TextSource> source, TextForm form,
                 std::size_t chunkBytes);
    // Stops the thread that runs ahead: it ends within a piece.
    ~TextTransfer();
    TextTransfer(const TextTransfer&) = delete;
    TextTransfer& operator=(const TextTransfer&) = delete;

    // The next bytes of the text in its form, at most `chunkBytes`, and not empty unless the
    // whole text was handed out. Running ahead, it waits for the chunk if it is not made yet.
    QByteArray NextChunk();
    // Whether the whole text was handed out.
    bool Finished();
    // Makes the following chunks on a thread of its own, a few ahead of the requestor.
    void RunAhead();
    // A number of bytes the whole text in its form certainly reaches: no character or line
    // break of the source gives fewer bytes than half of those it is decoded from.
    std::size_t LeastSize() const { return size_ / 2; }

  private:
    // Makes the chunk after the last one made: on the thread that runs ahead once it runs.
    QByteArray MakeChunk();
    void MakeAhead();

    std::shared_ptr<const platform::TextSource> source_;
    TextForm form_;
    std::size_t chunkBytes_;
    std::size_t size_ = 0;
    // The source offset where the next chunk to be made begins; only its maker touches it.
    std::size_t next_ = 0;
    std::u16string piece_;

    // Between the thread that runs ahead and the window's thread.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QByteArray> made_;
    bool allMade_ = false;
    bool stopping_ = false;
    bool runningAhead_ = false;
    std::thread ahead_;
};

}  // namespace velmora::qt
