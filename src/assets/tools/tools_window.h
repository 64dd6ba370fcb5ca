#pragma once
// What the register tool windows share of their look.
#include <QLabel>

namespace registertools {

// The window's heading: its text four points larger, bold.
inline QLabel* heading(QLabel* label, const QString& text)
{
    label->setText(text);
    QFont f = label->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace registertools
