#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The full path of the first of the desktops' calculators (gnome-calculator, kcalc, mate-calc,
// galculator, qalculate-gtk, xcalc, in this order) that a folder of `searchPath` holds as an
// executable file; nullopt when none does. `searchPath` is a PATH value, folders separated by
// ":". Empty and relative entries are skipped: they name the current folder, which is the one
// the user browses, and a program found there is not the system's calculator. Not on Windows.
std::optional<std::string> FindCalculator(std::string_view searchPath);

// What the calculator command starts: "calc.exe" on Windows; elsewhere FindCalculator over the
// process's PATH.
std::optional<std::string> SystemCalculator();

}  // namespace velmora
