#pragma once

#include <QWidget>

class QLabel;
namespace instruments {
class Percent;
}

// The splash window shown while the program starts.
class FrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit FrmSplash(QWidget* parent = nullptr);
    void setStatus(const QString& text);
    void setProgress(int value);

private:
    QLabel* m_status;
    instruments::Percent* m_progress;
};
