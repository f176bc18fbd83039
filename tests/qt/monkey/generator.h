#pragma once

#include <cstdint>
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
    int Below(int bound);
    bool Chance(int percent) { return Below(100) < percent; }
    const std::string& Pick(const std::vector<std::string>& names);
    int Thousandths() { return Below(1000); }
    std::string Key();

    std::mt19937_64 random_;
    Catalogue catalogue_;
};

}  // namespace velmora::monkey
