/*
 * Builds the replay text one line per step or note, under a mutex because the watchdog thread
 * copies it while the run still appends.
 */
#include "qt/monkey/run_log.h"

#include <unistd.h>

namespace velmora::monkey {

void RunLog::AddStep(const Step& step) {
    const std::lock_guard lock(mutex_);
    text_ += ToText(step) + "\n";
    ++steps_;
}

void RunLog::AddNote(const std::string& note) {
    const std::lock_guard lock(mutex_);
    // The "#" makes ParseStep skip the line on replay.
    text_ += "# " + note + "\n";
}

std::string RunLog::Text() const {
    const std::lock_guard lock(mutex_);
    return text_;
}

void RunLog::WriteToStandardErrorNow() const {
    if (!mutex_.try_lock()) return;
    const char* at = text_.data();
    std::size_t left = text_.size();
    while (left > 0) {
        // One call may take only part of the text.
        const ssize_t written = ::write(2, at, left);
        if (written <= 0) break;
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    mutex_.unlock();
}

}  // namespace velmora::monkey
