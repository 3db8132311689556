#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// A word-wrapping label placed in twips, as the splash and about windows lay theirs out.
QLabel* formLabel(QWidget* parent, const char* name, const QString& text, QRect twips,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false,
                  int pointSize = 0);
