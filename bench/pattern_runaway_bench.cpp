// Times the matching of lines on which a pattern runs away, as the search matches each line:
// how long until the line is given up (best and worst of five runs each, one thread), and the
// search of a text of 2,000 such lines from the start until it ends by itself.
//   pattern_runaway_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <variant>

#include "navigation/line_pattern.h"
#include "navigation/pattern_finder.h"
#include "viewer/cp932.h"
#include "viewer/document_text.h"

using namespace velmora;

namespace {

using Clock = std::chrono::steady_clock;

// The result is dereferenced unchecked, so the text must be encodable in CP932, as the literals
// passed here are.
std::string Sjis(const std::string& utf8) { return *cp932::EncodeUtf8(utf8); }

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// A source that does not compile makes std::get throw, which ends the benchmark instead of timing
// some other pattern.
LinePattern Compiled(const std::string& source) {
    return std::get<LinePattern>(LinePattern::Compile(source, false));
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main() {
    // Each line ends at the 1, so the final part of its pattern, which needs one more character,
    // cannot match. With 4,000 a, a* and a+ can share the run in 4,000 * 4,001 / 2, about 8
    // million, ways from the first a alone. イ takes two bytes, so 8,300 of them and the 1 make
    // 16,601 bytes.
    struct Case {
        const char* name;
        std::string pattern, line;
    } cases[] = {
        {"a*a+1. on 4,000 a and a 1", "a*a+1.", std::string(4000, 'a') + "1"},
        {"a*a+1. on 16,000 a and a 1", "a*a+1.", std::string(16000, 'a') + "1"},
        {"a*[^b]+1. on 8,000 a and a 1", "a*[^b]+1.", std::string(8000, 'a') + "1"},
        {"イ*[^a]+1. on 8,000 イ and a 1", Sjis("イ*[^a]+1."), Repeat(Sjis("イ"), 8000) + "1"},
        {"[ｱ-ﾝ]X　{0,}|イ*[^ソaa-z]+1[^ソソソ]+ on 16.6 KB",
         Sjis("[ｱ-ﾝ]X　{0,}|イ*[^ソaa-z]+1[^ソソソ]+"), Repeat(Sjis("イ"), 8300) + "1"},
    };
    for (const Case& c : cases) {
        const LinePattern pattern = Compiled(c.pattern);
        double best = 1e300, worst = 0;
        bool givenUp = true;
        for (int run = 0; run < 5; ++run) {
            // A new matcher for each run, built before the clock starts, so that no run inherits
            // state from the one before.
            LineMatcher matcher(pattern);
            const Clock::time_point start = Clock::now();
            // A false result counts as the line given up. The call stands left of the &&, so every
            // run is matched and timed even after one that was not given up; a single such run
            // marks the whole case.
            givenUp = !ForEachLineMatch(matcher, c.line, 0, [](const LineMatch&) {
                return true;
            }) && givenUp;
            const double took = Milliseconds(Clock::now() - start);
            best = std::min(best, took);
            worst = std::max(worst, took);
        }
        std::printf("%-55s %6.1f - %6.1f ms  %s\n", c.name, best, worst,
                    givenUp ? "given up" : "NOT GIVEN UP");
    }
    std::string text;
    for (int i = 0; i < 2000; ++i) text += std::string(4000, 'a') + "1\r\n";
    const DocumentText document(std::move(text));
    const LinePattern pattern = Compiled("a*a+1.");
    PatternHitFinder finder(document, pattern);
    const Clock::time_point start = Clock::now();
    Position from(0);
    double longestCall = 0;
    // The time spent on given-up lines ends the search, unless the finder reports the end first.
    while (finder.TimeOnLinesGivenUp() < kTimeForLinesGivenUp) {
        const Clock::time_point call = Clock::now();
        const PatternStep step = finder.Next(from);
        longestCall = std::max(longestCall, Milliseconds(Clock::now() - call));
        if (step.kind == PatternStep::kEnd) break;
        // A pending step continues where the finder stopped, a hit just behind itself. After the
        // loop, `from` tells the line reached.
        from =
            step.kind == PatternStep::kPending ? step.resumeAt : step.hit.start + step.hit.length;
    }
    std::printf(
        "2,000 lines of 4,000 a and a 1, a*a+1.: ended after %.0f ms, at line %lld, %zu lines "
        "given up, "
        "longest call %.0f ms\n",
        Milliseconds(Clock::now() - start), static_cast<long long>(document.LineOf(from).get()) + 1,
        finder.LinesGivenUp(), longestCall);
}
