#include "controls/dtpicker.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

namespace controls {

namespace {

// The picker's own range: the widest the calendar offers.
const QDate kMinimum(1601, 1, 1);
const QDate kMaximum(9999, 12, 31);

} // namespace

std::function<void()> DTPicker::captureLaidOut()
{
    const QDate value = Value(), min = MinDate(), max = MaxDate();
    const int format = m_format;
    const QString custom = m_customFormat;
    const bool checkBox = m_checkBox, checked = Checked();
    QPointer<DTPicker> self(this);
    return [=] {
        if (!self)
            return;
        DTPicker& d = *self;
        const QSignalBlocker block(&d);
        const QSignalBlocker blockEdit(d.m_edit);
        const QSignalBlocker blockCheck(d.m_check);
        d.m_edit->setDateRange(min, max);
        d.setValue(value);
        if (format == dtpCustom)
            d.setCustomFormat(custom);
        else {
            d.m_customFormat = custom;
            d.setFormat(format);
        }
        d.setCheckBox(checkBox);
        if (checkBox)
            d.setChecked(checked);
        d.m_edit->setEnabled(d.m_check->isChecked());
    };
}

DTPicker::DTPicker(QWidget* parent)
    : QWidget(parent)
{
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("check"));
    m_check->setChecked(true);
    m_check->hide();
    m_edit = new QDateEdit(this);
    m_edit->setObjectName(QStringLiteral("date"));
    m_edit->setCalendarPopup(true);
    m_edit->setDateRange(kMinimum, kMaximum);
    m_edit->setDate(QDate::currentDate());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_check);
    row->addWidget(m_edit, 1);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    applyFormat();
    m_edit->installEventFilter(this);

    connect(m_edit, &QDateEdit::dateChanged, this, [this] { emit Change(); });
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        m_edit->setEnabled(on);
        emit Change();
    });
}

void DTPicker::keyPressEvent(QKeyEvent* event)
{
    if (m_edit->isEnabled())
        QCoreApplication::sendEvent(m_edit, event);
    else
        QWidget::keyPressEvent(event);
}

void DTPicker::keyReleaseEvent(QKeyEvent* event)
{
    if (m_edit->isEnabled())
        QCoreApplication::sendEvent(m_edit, event);
    else
        QWidget::keyReleaseEvent(event);
}

bool DTPicker::eventFilter(QObject* watched, QEvent* event)
{
    // A date is typed with its separators, "03/15/2027". The box moves to the
    // next part by itself once a part is full ("03"), and would take the
    // separator typed after it as a move past the day. The separator that
    // stands just before the part the box has moved to is already typed.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        if (typed.size() == 1 && !typed.at(0).isLetterOrNumber() && !typed.at(0).isSpace() && key->modifiers() == Qt::NoModifier) {
            if (const QLineEdit* line = m_edit->findChild<QLineEdit*>()) {
                const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
                if (at > 0 && at <= line->text().size() && line->text().at(at - 1) == typed.at(0))
                    return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QDate DTPicker::Value() const { return m_edit->date(); }

void DTPicker::setValue(const QDate& date)
{
    if (date.isValid())
        m_edit->setDate(date); // QDateEdit keeps it inside its range
}

QDate DTPicker::MinDate() const { return m_edit->minimumDate(); }
void DTPicker::setMinDate(const QDate& date)
{
    if (date.isValid())
        m_edit->setMinimumDate(date);
}

QDate DTPicker::MaxDate() const { return m_edit->maximumDate(); }
void DTPicker::setMaxDate(const QDate& date)
{
    if (date.isValid())
        m_edit->setMaximumDate(date);
}

void DTPicker::setFormat(int format)
{
    m_format = format;
    applyFormat();
}

void DTPicker::setCustomFormat(const QString& format)
{
    m_customFormat = format;
    m_format = dtpCustom;
    applyFormat();
}

void DTPicker::applyFormat()
{
    QString display;
    switch (m_format) {
    case dtpLongDate: display = QStringLiteral("dddd, MMMM dd, yyyy"); break;
    case dtpTime: display = QStringLiteral("h:mm:ss AP"); break;
    case dtpCustom:
        display = m_customFormat.isEmpty() ? QStringLiteral("M/d/yyyy") : m_customFormat;
        break;
    default: display = QStringLiteral("M/d/yyyy"); break;
    }
    // The display keeps the date's parts the format does not show: a picker
    // showing only the year still holds the month and day it was given.
    const QDate kept = m_edit->date();
    const QSignalBlocker quiet(m_edit);
    m_edit->setDisplayFormat(display);
    m_edit->setDate(kept);
}

QString DTPicker::text() const { return m_edit->text(); }

void DTPicker::setCheckBox(bool on)
{
    m_checkBox = on;
    m_check->setVisible(on);
    if (!on)
        m_check->setChecked(true);
}

bool DTPicker::Checked() const { return !m_checkBox || m_check->isChecked(); }

void DTPicker::setChecked(bool on)
{
    if (m_checkBox)
        m_check->setChecked(on);
}

} // namespace controls
