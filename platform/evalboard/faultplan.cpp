/*
 * Parses a comma-separated list of fault rules and decides, request by request, whether one of
 * them makes the request fail. Parsing builds a complete new list and installs it only if every
 * part is valid. Matching walks the rules in order and stops at the first that fires, so order
 * matters when a limited or percentage rule overlaps a broader one. Counts and generator state
 * change as requests are checked, so ask once per request.
 */
#include "platform/evalboard/faultplan.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace evalboard {

namespace {

// The kinds of request the board serves, as its trace names them.
bool isKnownKind(const QString& kind) {
    static const std::array<QLatin1String, 9> kinds{QLatin1String("*"),
                                                    QLatin1String("usb-read"),
                                                    QLatin1String("usb-write"),
                                                    QLatin1String("usb-switch-read"),
                                                    QLatin1String("usb-switch-write"),
                                                    QLatin1String("usb-micro-read"),
                                                    QLatin1String("usb-micro-write"),
                                                    QLatin1String("smbus-read"),
                                                    QLatin1String("smbus-write")};
    return std::any_of(kinds.begin(), kinds.end(), [&](QLatin1String k) { return kind == k; });
}

} // namespace

bool FaultPlan::parse(const QString& text, QString* error) {
    // The captures are kind, address, pointer, count and percentage, in that order. A pointer can
    // only follow an address, since its group is nested in the address group.
    static const QRegularExpression rule(
        QStringLiteral("^\\s*([a-z\\-]+|\\*)(?:@([0-9A-Fa-f]{1,2})(?::([0-9A-Fa-f]{1,2}))?)?(?:#(\\d+))?(?:%("
                       "\\d+(?:\\.\\d+)?))?\\s*$"));
    std::vector<Rule> rules;
    // Empty parts are skipped, so an empty text succeeds and gives an empty plan.
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const auto m = rule.match(part);
        // A misspelt kind would otherwise match nothing and fail no request, silently.
        if (!m.hasMatch() || !isKnownKind(m.captured(1))) {
            if (error)
                *error = QStringLiteral("Malformed fault rule \"%1\"").arg(part.trimmed());
            m_rules.clear();
            return false;
        }
        Rule r;
        r.kind = m.captured(1);
        // An absent field becomes -1, which shouldFail takes as no restriction; 0 stays a real
        // address or pointer.
        r.address = m.captured(2).isEmpty() ? -1 : m.captured(2).toInt(nullptr, 16);
        r.pointer = m.captured(3).isEmpty() ? -1 : m.captured(3).toInt(nullptr, 16);
        r.remaining = m.captured(4).isEmpty() ? -1 : m.captured(4).toInt();
        r.percent = m.captured(5).isEmpty() ? 100.0 : m.captured(5).toDouble();
        if (r.percent > 100.0) {
            if (error)
                *error =
                    QStringLiteral("Malformed fault rule \"%1\": a share above 100 %").arg(part.trimmed());
            m_rules.clear();
            return false;
        }
        rules.push_back(r);
    }
    m_rules = std::move(rules);
    return true;
}

bool FaultPlan::shouldFail(const QString& kind, int address, int pointer) {
    for (auto& r : m_rules) {
        // A used-up rule stays in the list but lets later rules have their turn.
        if (r.remaining == 0)
            continue;
        if (r.kind != QLatin1String("*") && r.kind != kind)
            continue;
        if (r.address >= 0 && r.address != address)
            continue;
        if (r.pointer >= 0 && r.pointer != pointer)
            continue;
        // The generator advances only for a percentage rule that has matched so far, so the same
        // seed and request sequence give the same failures. At 25 %, draws below 250000 out of a
        // million fail.
        if (r.percent < 100.0) {
            // xorshift32: small, fast and the same on every machine.
            m_random ^= m_random << 13;
            m_random ^= m_random >> 17;
            m_random ^= m_random << 5;
            if (static_cast<double>(m_random % 1000000u) >= r.percent * 10000.0)
                continue;
        }
        // Reached only when the rule fires: a request spared by the percentage does not use up the
        // count.
        if (r.remaining > 0)
            --r.remaining;
        return true;
    }
    return false;
}

} // namespace evalboard
