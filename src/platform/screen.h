#pragma once

namespace velmora::platform {

enum : int { crDefault = 0, crHourGlass = -11 };

// The cursor over all windows of the program (Screen.Cursor).
class Screen {
public:
    virtual ~Screen() = default;
    virtual void SetCursor(int cursor) = 0;
    virtual int Cursor() const = 0;
};

// Sets the hourglass for the lifetime of the guard and crDefault again however the command ends.
// The hourglass while a step of a command runs (a load, a folder read), then the cursor that
// was shown before. Inside a command that shows the hourglass itself it changes nothing.
class BusyCursor {
public:
    explicit BusyCursor(Screen* screen)
        : screen_(screen && screen->Cursor() != crHourGlass ? screen : nullptr),
          previous_(screen_ ? screen_->Cursor() : crDefault) {
        if (screen_) screen_->SetCursor(crHourGlass);
    }
    ~BusyCursor() {
        if (screen_) screen_->SetCursor(previous_);
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Screen* screen_;
    int previous_;
};

class HourGlass {
public:
    explicit HourGlass(Screen& screen) : screen_(screen) { screen_.SetCursor(crHourGlass); }
    ~HourGlass() { screen_.SetCursor(crDefault); }
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;

private:
    Screen& screen_;
};

}  // namespace velmora::platform
