#pragma once

#include <QMainWindow>
#include <QPointer>

#include "qt/monkey/steps.h"

namespace velmora::monkey {

// Performs a step on the window as a person's input: mouse events through the window system's
// path (so that popups, grabs and the window's own filters see them as they see real ones),
// keys as QTest sends them to the focus (through the shortcuts), input-method commits, wheel
// turns, resizes, the close box. Each event is delivered at once and nothing else runs after
// it, so a step queued for the operation a click starts arrives inside that operation. A step
// whose target is hidden or gone does nothing, as a click on it could not happen. `queued`
// says that the step arrives inside whatever runs: then it never scrolls a list by itself.
// The window may be destroyed by what the step sets off; `window` then turns null.
void Perform(const QPointer<QMainWindow>& window, const Step& step, bool queued);

}  // namespace velmora::monkey
