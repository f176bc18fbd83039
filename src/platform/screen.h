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
