/*
 * Supplies the behaviour that master-file windows share: switching between the list and entry
 * pages, filtering typed keys and reporting failures. The page functions and guardListPage meet in
 * the tab control's currentChanged signal, so a window must end its entry state before it calls
 * showListPage, or the guard sends it back. Failure reports come together in showReason, which
 * writes the log and shows the message box.
 */
#include "masters/masterframe.h"

#include "controls/flexgrid.h"
#include "db/dberror.h"
#include "foundation/mod_Global.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcMasters, "ridovadedu.masters")

namespace masters {

QString frameCaption() { return QStringLiteral("BUILD FILE"); }

QWidget* headingBand(QWidget* parent, QLabel* heading, QLabel* note)
{
    auto* band = new QWidget(parent);
    band->setObjectName(QStringLiteral("frameHeading"));
    auto* box = new QVBoxLayout(band);
    box->setContentsMargins(ui::twipsToPixelsX(120), ui::twipsToPixelsY(60), ui::twipsToPixelsX(120), 0);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    heading->setFont(f);
    QPalette p = heading->palette();
    p.setColor(QPalette::WindowText, ui::vbColor(0x800000));
    heading->setPalette(p);
    note->setWordWrap(true);
    box->addWidget(heading);
    box->addWidget(note);
    return band;
}

void addFramePages(QTabWidget* tabs, QWidget* listPage, QWidget* entryPage)
{
    tabs->addTab(listPage, QStringLiteral("List"));
    tabs->addTab(entryPage, QStringLiteral("Add/Edit"));
}

void showListPage(QTabWidget* tabs)
{
    // The target page is enabled and selected before the other is disabled, because Qt moves to
    // another page by itself when the current one is disabled. showEntryPage keeps the same order.
    tabs->setTabEnabled(0, true);
    tabs->setCurrentIndex(0);
    tabs->setTabEnabled(1, false);
}

void showEntryPage(QTabWidget* tabs)
{
    tabs->setTabEnabled(1, true);
    tabs->setCurrentIndex(1);
    tabs->setTabEnabled(0, false);
}

void guardListPage(QTabWidget* tabs, std::function<bool()> entryUnderWay, QPushButton* cancel)
{
    // The button may be destroyed before the tab control; the QPointer then turns null and the
    // focus step is skipped.
    QPointer<QPushButton> cancelButton(cancel);
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [tabs, entryUnderWay, cancelButton](int index) {
        if (index != 0 || !entryUnderWay())
            return;
        ui::MsgBox(QStringLiteral("Click on Cancel button first."), ui::vbExclamation, QStringLiteral("Message"));
        // The signal comes after the page has changed, so the guard turns it back. Selecting page
        // 1 raises the signal again, but that nested call returns at once because its index is not
        // 0.
        tabs->setTabEnabled(1, true);
        tabs->setCurrentIndex(1);
        if (cancelButton && cancelButton->isEnabled())
            cancelButton->setFocus();
    });
}

void offerList(const ListButtons& b)
{
    b.add->setEnabled(true);
    b.edit->setEnabled(true);
    b.save->setEnabled(false);
    b.cancel->setEnabled(false);
}

namespace {
class TypedFilter : public QObject {
public:
    TypedFilter(QObject* parent, std::function<bool(QChar)> allowed, bool capitals)
        : QObject(parent), m_allowed(std::move(allowed)), m_capitals(capitals) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        const QString t = ke->text();
        // Control characters, keys without a single character and Ctrl or Alt shortcuts pass
        // untouched, so Backspace and Ctrl+C keep working under any filter.
        if (t.size() != 1 || t[0].unicode() < 32 || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        if (m_allowed && !m_allowed(t[0]))
            return true;
        if (m_capitals && t[0].isLower()) {
            // A typed "a" is replaced by a new key press carrying "A". Calling event() directly
            // goes past the event filters, so this one is not entered again, and returning true
            // drops the original key.
            QKeyEvent upper(QEvent::KeyPress, ke->key(), ke->modifiers(), t.toUpper());
            static_cast<QLineEdit*>(watched)->event(&upper);
            return true;
        }
        return false;
    }

private:
    std::function<bool(QChar)> m_allowed;
    bool m_capitals;
};
} // namespace

void capitalsWhenTyped(QLineEdit* box) { box->installEventFilter(new TypedFilter(box, {}, true)); }

void acceptTyped(QLineEdit* box, std::function<bool(QChar)> allowed)
{
    // Only key presses are checked, so pasted text gets past `allowed` and still needs its own
    // check before a save.
    box->installEventFilter(new TypedFilter(box, std::move(allowed), false));
}

void setGridRowHeight(controls::FlexGrid* grid)
{
    const int h = ui::twipsToPixelsY(300);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(h);
    grid->horizontalHeader()->setFixedHeight(h);
    grid->horizontalHeader()->setMinimumSectionSize(1);
}

void logView(const QString& text)
{
    try {
        SaveUserLog(text);
    } catch (const std::exception& e) {
        // The text "%1" alone makes the message the bare reason.
        showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
    }
}

namespace {
QString reasonOf(const std::exception& e)
{
    return ui::failureText(e);
}

void showReason(const QString& reason, const QString& text, int style, const QString& title)
{
    // The log receives the reason even when the window's text has no "%1" and the user sees only
    // that fixed text.
    qCWarning(lcMasters).noquote() << text.arg(QString()) << "|" << reason;
    ui::MsgBox(text.contains(QLatin1String("%1")) ? text.arg(reason) : text, style, title);
}
} // namespace

void showFailure(const std::exception& e, const QString& text, int style, const QString& title)
{
    showReason(reasonOf(e), text, style, title);
}

bool storedMeanwhile(const std::exception& saveError, const std::function<bool()>& stored, const QString& text,
                     int style, const QString& title)
{
    // If two workstations add the same code, the later insert fails and `stored` then finds the
    // other's row: the answer is true and no message appears here. If the question itself throws,
    // both reasons are shown, the save's first.
    QString reason = reasonOf(saveError);
    try {
        if (stored())
            return true;
    } catch (const std::exception& e) {
        reason += QLatin1Char('\n') + reasonOf(e);
    }
    showReason(reason, text, style, title);
    return false;
}

} // namespace masters
