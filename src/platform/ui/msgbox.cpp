/*
 * Turns a combined style number into a message box and its answer. MsgBox() splits the number into
 * buttons, icon and default button, then either hands the finished message to the dialog seam,
 * when that is enabled, or builds a QMessageBox and waits for it. The title store is shared by all
 * boxes shown without a title of their own.
 */
#include "ui/msgbox.h"

#include "ui/seam.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {
QString& titleStore()
{
    // Created on first use, so the title can be read or set even during static initialization.
    static QString t = QStringLiteral("RidovAdedu");
    return t;
}
} // namespace

QString appTitle() { return titleStore(); }
void setAppTitle(const QString& title) { titleStore() = title; }

QList<MsgBoxResult> buttonsFor(int style)
{
    // Values outside the listed sets fall back to a single OK button.
    switch (buttonsOf(style)) {
    case vbOKCancel: return { vbOK, vbCancel };
    case vbAbortRetryIgnore: return { vbAbort, vbRetry, vbIgnore };
    case vbYesNoCancel: return { vbYes, vbNo, vbCancel };
    case vbYesNo: return { vbYes, vbNo };
    case vbRetryCancel: return { vbRetry, vbCancel };
    default: return { vbOK };
    }
}

MsgBoxResult MsgBox(const QString& prompt, int style, std::optional<QString> title)
{
    const QString t = title.has_value() ? *title : appTitle();
    const QList<MsgBoxResult> buttons = buttonsFor(style);
    // For vbYesNo | vbDefaultButton2, 256 / 256 gives index 1, vbNo. vbDefaultButton3 gives 2,
    // which a set of two buttons lacks, so the first button is used.
    int defIndex = defaultButtonOf(style) / 256;
    if (defIndex >= buttons.size())
        defIndex = 0;

    if (seam::enabled()) {
        seam::Message m{ prompt, iconOf(style), buttonsOf(style), t, buttons[defIndex] };
        return seam::takeAnswer(m);
    }

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(t);
    box.setText(prompt);
    switch (iconOf(style)) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    // Kept in the same order as `buttons`, so an index means the same in both, however the
    // platform arranges the buttons on screen.
    QList<QPushButton*> pushes;
    for (MsgBoxResult b : buttons) {
        QString text;
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        switch (b) {
        case vbOK: text = QObject::tr("OK"); break;
        case vbCancel: text = QObject::tr("Cancel"); role = QMessageBox::RejectRole; break;
        case vbAbort: text = QObject::tr("&Abort"); role = QMessageBox::RejectRole; break;
        case vbRetry: text = QObject::tr("&Retry"); break;
        case vbIgnore: text = QObject::tr("&Ignore"); break;
        case vbYes: text = QObject::tr("&Yes"); role = QMessageBox::YesRole; break;
        case vbNo: text = QObject::tr("&No"); role = QMessageBox::NoRole; break;
        }
        pushes << box.addButton(text, role);
    }
    box.setDefaultButton(pushes[defIndex]);
    // Decides what Escape or closing the box answers. Abort/Retry/Ignore sets nothing here;
    // QMessageBox then takes its only button with the reject role, Abort.
    if (buttons.size() == 1)
        box.setEscapeButton(pushes[0]);
    else if (buttons.contains(vbCancel))
        box.setEscapeButton(pushes[buttons.indexOf(vbCancel)]);
    else if (buttons == QList<MsgBoxResult>{ vbYes, vbNo })
        box.setEscapeButton(pushes[1]);
    box.exec();
    // No known button clicked gives -1, answered as Cancel where offered, otherwise as the last
    // button.
    const int idx = pushes.indexOf(static_cast<QPushButton*>(box.clickedButton()));
    return idx >= 0 ? buttons[idx] : (buttons.contains(vbCancel) ? vbCancel : buttons.last());
}

} // namespace ui
