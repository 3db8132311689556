#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace evalboard {

// Which requests the simulated board fails. Written as a comma-separated list of rules
//   kind[@address[:pointer]][#count][%percent]
// kind is a trace kind (usb-read, usb-write, usb-switch-read, usb-switch-write, usb-micro-read,
// usb-micro-write, smbus-read, smbus-write) or * for any; address and pointer are hexadecimal;
// #count fails only the next count matching requests (without it, every one); %percent fails
// that share of the matching requests, chosen by a seeded generator (repeatable runs).
// Example: "usb-read@2E:25#1,smbus-write" fails the next USB read of register 0x25 at 0x2E
// and every SMBus write.
class FaultPlan {
public:
    // Gives false and leaves the plan empty when the text is malformed; `error` says why.
    bool parse(const QString& text, QString* error = nullptr);
    void clear() { m_rules.clear(); }
    bool empty() const { return m_rules.empty(); }

    // Whether this request fails; counts it against a limited rule.
    bool shouldFail(const QString& kind, int address, int pointer);

    // Seeds the generator behind percentage rules.
    void setSeed(uint32_t seed) { m_random = seed ? seed : 1; }

private:
    struct Rule {
        QString kind;   // "*" for any
        int address;    // -1 for any
        int pointer;    // -1 for any
        int remaining;  // -1 for unlimited
        double percent; // share of matching requests that fail; 100 for all
    };
    std::vector<Rule> m_rules;
    uint32_t m_random = 0x2545F491;
};

} // namespace evalboard
