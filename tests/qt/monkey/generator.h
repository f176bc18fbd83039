#pragma once

#include <cstdint>
#include <deque>
#include <random>

#include "qt/monkey/catalogue.h"
#include "qt/monkey/steps.h"

namespace velmora::monkey {

// The steps of a seed: the same seed and catalogue give the same steps, whatever the window
// does with them, so a seed and a step count name a run.
class Generator {
  public:
    Generator(std::uint64_t seed, Catalogue catalogue);
    Step Next();

  private:
    // A step of any kind, its delay not yet chosen.
    Step Action();
    // A step that starts a long operation, mostly: a click on the large file, a search, a
    // menu's key or a menu item (the repairs are among them).
    Step LongOperation();
    int Below(int bound);
    bool Chance(int percent) { return Below(100) < percent; }
    const std::string& Pick(const std::vector<std::string>& names);
    int Thousandths() { return Below(1000); }
    std::string Key();

    std::mt19937_64 random_;
    Catalogue catalogue_;
    std::deque<Step> burst_;
};

}  // namespace velmora::monkey
