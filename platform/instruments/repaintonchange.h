#pragma once

#include <QWidget>

#include <cmath>
#include <type_traits>

namespace instruments {

// Stores a setting that the widget shows and asks for a paint (at the event loop's next turn) only
// when the setting changed: a poll that sets the same reading again paints nothing. Returns
// whether it changed. Two NaNs count as the same value.
template <class T> bool repaintOnChange(QWidget& widget, T& field, const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        if (field == value || (std::isnan(field) && std::isnan(value)))
            return false;
    } else if (field == value) {
        return false;
    }
    field = value;
    widget.update();
    return true;
}

} // namespace instruments
