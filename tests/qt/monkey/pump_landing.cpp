/*
 * Finds which window handler is running by walking the call stack from the innermost frame
 * outwards and demangling each symbol, stopping at the first member of TForm1.
 */
#include "qt/monkey/pump_landing.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace velmora::monkey {
namespace {

// The mangled name in a line of backtrace_symbols: "program(_ZN...+0x1f) [0x...]".
std::string MangledName(const char* line) {
    const char* open = std::strchr(line, '(');
    if (!open) return {};
    const char* end = open + 1;
    while (*end && *end != '+' && *end != ')') ++end;
    return std::string(open + 1, end);
}

std::string Demangled(const std::string& mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string();
}

}  // namespace

std::string PumpLanding() {
    void* frames[256];
    const int count = backtrace(frames, 256);
    std::unique_ptr<char*, void (*)(void*)> lines(backtrace_symbols(frames, count), std::free);
    if (!lines) return "unknown";
    // The closing "::" keeps out classes whose names merely begin with TForm1.
    const std::string prefix = "velmora::TForm1::";
    for (int i = 0; i < count; ++i) {
        const std::string name = Demangled(MangledName(lines.get()[i]));
        if (name.rfind(prefix, 0) != 0) continue;
        // Cuts at the first parenthesis: in "velmora::TForm1::SetList1(int)" it stands at 25 and
        // the prefix is 17 long, so 8 characters remain, giving "TForm1::SetList1".
        return "TForm1::" + name.substr(prefix.size(), name.find('(') - prefix.size());
    }
    // Session::AtTop compares with this exact word.
    return "idle";
}

}  // namespace velmora::monkey
