#pragma once

#include "shell/chipwindow.h"
#include "shell/readcheck.h"

#include <QHash>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;

namespace settings {

// A fixed-size child window of the main window without a maximise button, with or without a
// minimise button. Each window tells its size (`design()`), so that the main window knows the room
// it takes without making it; the window is made at that size, or larger where its controls ask.
//
// Its lists and boxes show only what was read from the chip: a load sets a control only from a
// read that worked (showRead), and a user's write whose read failed (the chip was left as it
// was) puts the control back to what it showed before (writeSetting).
class SettingsWindow : public shell::ChipWindow {
    Q_OBJECT
public:
    enum class Minimise { Offered, NotOffered };

    SettingsWindow(const char* name, Minimise minimise);

protected:
    // Fixes the window at the size its contents ask for, or at the given size in twips where
    // that is not smaller.
    void fixSize(int widthTwips = 0, int heightTwips = 0);
    // Gives the frames, sliders, gauges and panels on the window the window's background colour.
    void SetControlBackColors();

    // Reads a value and, when every read inside worked, shows it; a failed or cancelled read
    // leaves the control as it was. Gives whether it was shown.
    template <class Read, class Show> static bool showRead(Read&& read, Show&& show) {
        const auto value = shell::readOrNone(std::forward<Read>(read));
        if (!value)
            return false;
        std::forward<Show>(show)(*value);
        return true;
    }
    // Sets a list or box to what the chip holds, remembered as what it shows.
    void showSetting(QComboBox* list, int index);
    void showSetting(QCheckBox* box, bool ticked);
    // Runs the write a user's change of a list or box asks for. When a read inside it failed,
    // nothing derived from it reached the chip: the control shows again what it showed before,
    // and false is given. A read that raised puts the control back the same way.
    bool writeSetting(QComboBox* list, int index, const std::function<void()>& write);
    bool writeSetting(QCheckBox* box, bool ticked, const std::function<void()>& write);

private:
    bool writeSetting(QWidget* control, int value, const std::function<void()>& write);
    void showShown(QWidget* control);

    // What each list (its index) and box (ticked or not) shows as the chip's setting.
    QHash<const QWidget*, int> m_shown;
};

} // namespace settings
