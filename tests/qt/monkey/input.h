#pragma once

#include <QMainWindow>
#include <QPointer>

#include "qt/monkey/steps.h"

namespace velmora::monkey {

// Performs a step on the window as a person's input: QTest's key and mouse events through the
// window system's path (so that popups, grabs, shortcuts and the window's own filters see them
// as they see real ones), input-method commits, wheel turns, resizes, the close box. A step
// whose target is hidden or gone does nothing, as a click on it could not happen. `queued`
// says that the step arrives inside whatever runs: then it never scrolls a list by itself.
// The window may be destroyed by what the step sets off; `window` then turns null.
void Perform(const QPointer<QMainWindow>& window, const Step& step, bool queued);

}  // namespace velmora::monkey
