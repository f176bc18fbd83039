#pragma once

#include <string>

namespace velmora::monkey {

// The innermost handler of the window that runs while a queued step arrives: the one whose
// pump delivers it ("TForm1::SetList1", "TForm1::BitBtn1Click"...), or "idle" when the
// step arrives at the top of the loop. Read from the call stack, so that the program needs no
// hook for it; the names come from the program's exported symbols.
std::string PumpLanding();

}  // namespace velmora::monkey
