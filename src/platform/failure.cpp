#include "platform/failure.h"

namespace velmora {

std::string CannotOpenFileMessage(const std::string& path) {
    return "ﾌｧｲﾙ " + path + " は開けません";
}

std::string CannotInsertLineMessage() { return "行を挿入できません"; }

}  // namespace velmora
