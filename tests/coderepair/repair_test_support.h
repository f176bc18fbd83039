#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "coderepair/repair_passes.h"
#include "coderepair/utf16_pass.h"
#include "coderepair/utf8_pass.h"

namespace velmora::testing {

// "41 A4 0D 0A" -> the four bytes.
inline std::string Hex(std::string_view spaced) {
    std::string bytes;
    std::size_t i = 0;
    while (i < spaced.size()) {
        if (spaced[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(
            static_cast<char>(std::stoi(std::string(spaced.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

// The bytes as "41 A4 0D 0A", for readable failures.
inline std::string ToHex(std::string_view bytes) {
    std::string spaced;
    for (unsigned char b : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, spaced.empty() ? "%02X" : " %02X", b);
        spaced += digits;
    }
    return spaced;
}

// Stretches a pass may run without pump calls: none (a call per iteration), a few (stretches
// that end anywhere), and more than any test text.
inline constexpr long kFreeStretches[] = {0, 1, 2, 5, 1L << 20};

// A window seen by a pass: L and the abort request are fixed unless a pump changes them.
// `atPump[n]` runs inside pump n (counted from 1) and counts as a dispatch.
struct ScriptedHooks {
    explicit ScriptedHooks(std::int64_t viewerLength) : length(viewerLength) {}

    std::int64_t length;
    bool aborted = false;
    long pumps = 0;
    mutable long windowReads = 0;
    std::map<long, std::function<void(ScriptedHooks&)>> atPump;

    bool Pump() {
        const auto action = atPump.find(++pumps);
        if (action == atPump.end()) return false;
        action->second(*this);
        return true;
    }
    std::int64_t ViewerLength() const {
        ++windowReads;
        return length;
    }
    bool AbortRequested() const { return aborted; }
    // Stretches of iterations that may run without a pump call, as between the toolkit's
    // looks at its queue; only for hooks without scripted pumps.
    long freeIterations = 0;
    long FreeIterations() const { return freeIterations; }
    void CountPumps(long n) { pumps += n; }
    // Whether and in what stretches the passes run ahead on worker threads: not at all unless
    // a test asks for it.
    coderepair::AheadSizes ahead{0, 0};
    coderepair::AheadSizes Ahead() const { return ahead; }
};

// A window that shows a text of `length` bytes and where nothing else happens: it lets the
// passes run `freeIterations` iterations without pump calls, and run ahead on worker threads in
// stretches of `aheadStretch` bytes (0: not at all).
inline ScriptedHooks QuietWindow(std::size_t length, long freeIterations, std::int64_t aheadStretch = 0) {
    ScriptedHooks hooks{static_cast<std::int64_t>(length)};
    hooks.freeIterations = freeIterations;
    hooks.ahead = {aheadStretch, 0};
    return hooks;
}

// The passes on a copy of `text` while the viewer shows a text of the same length and nothing
// else happens; `freeIterations` lets them run stretches without pump calls.
inline std::string RunEucPass(std::string text, long freeIterations = 0) {
    ScriptedHooks hooks = QuietWindow(text.size(), freeIterations);
    text.resize(coderepair::EucPass(std::span<char>(text), hooks));
    return text;
}

inline std::string RunFirstJisPass(std::string text, long freeIterations = 0) {
    ScriptedHooks hooks = QuietWindow(text.size(), freeIterations);
    coderepair::FirstJisPass(std::span<char>(text), hooks);
    return text;
}

// Both JIS passes, the second on the first one's result.
inline std::string RunJisPasses(std::string text, long freeIterations = 0) {
    ScriptedHooks hooks = QuietWindow(text.size(), freeIterations);
    coderepair::FirstJisPass(std::span<char>(text), hooks);
    text.resize(coderepair::SecondJisPass(std::span<char>(text), hooks));
    return text;
}

inline std::string RunUtf8Pass(std::string text, long freeIterations = 0) {
    ScriptedHooks hooks = QuietWindow(text.size(), freeIterations);
    text.resize(coderepair::Utf8Pass(std::span<char>(text), hooks));
    return text;
}

// The UTF-16 pass on a copy of `text` (with the room it needs after it) while nothing else
// happens; it runs ahead on worker threads in stretches of `aheadStretch` bytes.
inline std::string RunUtf16Pass(std::string text, coderepair::Utf16Order order = coderepair::Utf16Order::kLittleEndian,
                                long freeIterations = 0, std::int64_t aheadStretch = 0) {
    // The pass does not follow the viewer's length: the window gives it none that binds.
    ScriptedHooks hooks = QuietWindow(std::size_t{1} << 40, freeIterations, aheadStretch);
    const std::size_t size = text.size();
    text.resize(size + 2);
    text.resize(coderepair::Utf16Pass(std::span<char>(text.data(), size), order, hooks));
    return text;
}

// The bytes of a UTF-16 text in the other byte order: each pair swapped, an odd last byte kept.
inline std::string Swapped(std::string text) {
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) std::swap(text[i], text[i + 1]);
    return text;
}

}  // namespace velmora::testing
