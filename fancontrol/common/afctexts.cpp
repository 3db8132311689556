/*
 * Turns temperatures, duties and fan behaviour codes into the texts and channel lists that the fan
 * control windows use. Several captions are built on shortestNumber and withLeadingBlank, so a
 * change there shows in more than one place. Nothing is cached: the temperature functions ask
 * ExtendedTempRange() on each call.
 */
#include "fancontrol/common/afctexts.h"

#include "model/chipio.h"
#include "model/globals.h"

#include <charconv>
#include <cmath>

namespace fancontrol {

// The same slider value means another temperature once the coding changes: 89 is 25 degrees with
// offset 64, but -38 with offset 127.
int temperatureOffset() {
    return ExtendedTempRange() ? 64 : 127;
}

int lowestTemperature() {
    return ExtendedTempRange() ? -64 : -127;
}

int highestTemperature() {
    return ExtendedTempRange() ? 191 : 127;
}

QString shortestNumber(double value) {
    char buffer[32];
    // The cast to float drops digits that come from widening, so 6.67f held as a double prints as
    // 6.67. to_chars writes no terminator, hence the length taken from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString withLeadingBlank(double value) {
    const QString digits = shortestNumber(value);
    return value >= 0 ? QLatin1Char(' ') + digits : digits;
}

QString signedText(double value) {
    QString text = withLeadingBlank(value);
    // " 0.25" and "-0.75" lose the zero; " 0" and " 10.5" keep theirs.
    if (text.size() > 2 && text.at(1) == QLatin1Char('0') && text.at(2) == QLatin1Char('.'))
        text.remove(1, 1);
    return text;
}

QString temperatureCaption(const QString& prefix, double degrees) {
    return prefix + shortestNumber(degrees) + QStringLiteral("C)");
}

QString trangeHystCaption(float rangeDegrees, double hysteresis) {
    return QStringLiteral("Trange:") + withLeadingBlank(rangeDegrees) + QStringLiteral("C, Thyst:") +
           withLeadingBlank(hysteresis) + QStringLiteral("C");
}

QString pwmValueText(const QString& prefix, double value) {
    // The percentage rounds down while the byte rounds to the nearest: 127.6 gives 50% and 0x80.
    const double percent = std::floor(value * (100.0 / 255.0));
    return prefix + QString::number(static_cast<long long>(percent)) + QStringLiteral("% 0x") +
           QString::number(chipio::roundHalfEven(value), 16).toUpper();
}

QString dutyCycleText(int output, int duty) {
    return QStringLiteral("PWM %1 Duty Cycle: %2%").arg(output).arg(100 * duty / 255);
}

QString currentTemperatureText(const QString& prefix, int degrees) {
    return prefix + withLeadingBlank(degrees) + QStringLiteral("C");
}

const std::array<const char*, 3> ReadingPrefix = {"Local Temp: ", "Ext 1 Temp: ", "Ext 2 Temp: "};

const std::array<const char*, 8> FanBehaviorTexts = {
    "Remote 1 Temp Controls PWM Drive (AFC Mode Only)",
    "Local Temp Controls PWM Drive (AFC Only)",
    "Remote 2 Temp Controls PWM Drive (AFC Only)",
    "PWM Drive goes to full speed.",
    "PWM Drive disabled",
    "Fastest speed calculated by Local and Remote 2 Temp Controls PWM Drive.",
    "Fastest speed calculated by all 3 temperature channels",
    "Manual Mode, PWM Duty Cycle registers become writable",
};

std::span<const int> drivingChannels(int behavior) {
    static constexpr int remote1[] = {1};
    static constexpr int local[] = {0};
    static constexpr int remote2[] = {2};
    static constexpr int localRemote2[] = {0, 2};
    static constexpr int all[] = {0, 1, 2};
    // Behaviour codes are not channel numbers: code 0 selects channel 1. The arrays are static, so
    // the returned span stays valid after the call.
    switch (behavior) {
    case 0:
        return remote1;
    case 1:
        return local;
    case 2:
        return remote2;
    case 5:
        return localRemote2;
    case 6:
        return all;
    default:
        return {};
    }
}

} // namespace fancontrol
