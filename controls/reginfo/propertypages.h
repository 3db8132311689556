#pragma once

#include "platform/controlmodel/propertypage.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace cm {
class Control;
class Registry;
} // namespace cm

namespace zalreginfo {

// Each page fills itself from the first selected control, marks itself changed on every edit
// and writes back to that control, by property name, when applied.

// "ZALRegInfoToolTips": the five tool-tip texts.
class ToolTipsPage : public cm::PropertyPage {
    Q_OBJECT
public:
    explicit ToolTipsPage(QWidget* parent = nullptr);

protected:
    void SelectionChanged() override;
    void ApplyChanges() override;

private:
    struct Field {
        const char* property;
        QLineEdit* box;
    };
    QList<Field> m_fields; // in the order the page fills and applies them
};

// "ZALRegInfoCommunications": the master controller and the transfer fields.
class CommunicationsPage : public cm::PropertyPage {
    Q_OBJECT
public:
    explicit CommunicationsPage(QWidget* parent = nullptr);

protected:
    void SelectionChanged() override;
    void ApplyChanges() override;

private:
    QComboBox* m_master;
    QLineEdit* m_interval;
    QCheckBox* m_flag;
    QLineEdit* m_rwValue;
    QCheckBox* m_autoRead;
    QCheckBox* m_executeRead;
    QLineEdit* m_addressPointer;
};

// "ZALRegInfo Details": the register details text.
class DetailsPage : public cm::PropertyPage {
    Q_OBJECT
public:
    explicit DetailsPage(QWidget* parent = nullptr);

protected:
    void SelectionChanged() override;
    void ApplyChanges() override;

private:
    QPlainTextEdit* m_details;
};

void registerPages(cm::Registry* registry);

// Text of a number in the pages' hexadecimal boxes, and back; nothing when the text is no
// whole hexadecimal number of up to eight digits ("&H" in front is allowed).
QString hexBoxText(double v);
std::optional<double> parseHexBox(const QString& text);

} // namespace zalreginfo
