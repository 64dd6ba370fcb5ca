#include "controls/dtpicker.h"

#include "db/dates.h"
#include "ui/msgbox.h"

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
    // A key the date box leaves comes back here by propagation: it goes on
    // to the parent instead of to the box again.
    if (m_edit->isEnabled() && !m_forwarding) {
        m_forwarding = true;
        QCoreApplication::sendEvent(m_edit, event);
        m_forwarding = false;
    } else {
        QWidget::keyPressEvent(event);
    }
}

void DTPicker::keyReleaseEvent(QKeyEvent* event)
{
    if (m_edit->isEnabled() && !m_forwarding) {
        m_forwarding = true;
        QCoreApplication::sendEvent(m_edit, event);
        m_forwarding = false;
    } else {
        QWidget::keyReleaseEvent(event);
    }
}

bool DTPicker::numericFormat() const
{
    // "M/d/yyyy", "MM/dd/yyyy", "M/d/yy" and the like.
    const QStringList parts = m_edit->displayFormat().split(QLatin1Char('/'));
    const auto all = [](const QString& part, QChar letter, int from, int to) {
        return part.size() >= from && part.size() <= to && part.count(letter) == part.size();
    };
    return parts.size() == 3 && all(parts[0], QLatin1Char('M'), 1, 2) && all(parts[1], QLatin1Char('d'), 1, 2) &&
           all(parts[2], QLatin1Char('y'), 2, 4);
}

void DTPicker::showTyped()
{
    if (QLineEdit* line = m_edit->findChild<QLineEdit*>()) {
        // Shown as typed; the box reads no value from it until it is taken.
        const QSignalBlocker quiet(line);
        line->setText(m_typed);
        line->setCursorPosition(int(m_typed.size()));
    }
}

void DTPicker::dropTyped()
{
    m_typing = false;
    m_typed.clear();
    // The box writes its value again in its own format (a value set anew is
    // the one way it rewrites its text), its signals quiet.
    const QDate kept = m_edit->date();
    const QSignalBlocker quiet(m_edit);
    m_edit->setDate(kept < m_edit->maximumDate() ? kept.addDays(1) : kept.addDays(-1));
    m_edit->setDate(kept);
}

bool DTPicker::commitTyped()
{
    const QString typed = m_typed;
    const QStringList parts = typed.split(QLatin1Char('/'));
    QDate date;
    if (parts.size() == 3 && !parts[0].isEmpty() && !parts[1].isEmpty() &&
        (parts[2].size() == 2 || parts[2].size() == 4)) {
        const int year = parts[2].size() == 2 ? db::fullYear(parts[2].toInt()) : parts[2].toInt();
        date = QDate(year, parts[0].toInt(), parts[1].toInt());
    }
    dropTyped();
    if (!date.isValid()) {
        ui::MsgBox(QStringLiteral("\"%1\" is not a date. Please type the date as mm/dd/yyyy.").arg(typed), ui::vbExclamation);
        return false;
    }
    if (date < MinDate() || date > MaxDate()) {
        ui::MsgBox(QStringLiteral("\"%1\" is outside the dates this box takes, %2 to %3.")
                       .arg(typed, MinDate().toString(QStringLiteral("MM/dd/yyyy")), MaxDate().toString(QStringLiteral("MM/dd/yyyy"))),
                   ui::vbExclamation);
        return false;
    }
    setValue(date);
    dropTyped(); // the box shows the date in its format
    return true;
}

// One key while a date may be typed; true when the key was taken.
bool DTPicker::typeKey(const QKeyEvent* key)
{
    const QString t = key->text();
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const QChar c = t.size() == 1 ? t.at(0) : QChar();
    const bool separator = c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.');
    if (mods == Qt::NoModifier && (c.isDigit() || (separator && m_typing))) {
        if (!m_typing) {
            m_typing = true;
            m_typed.clear();
        }
        const int separators = int(m_typed.count(QLatin1Char('/')));
        const QString part = m_typed.mid(m_typed.lastIndexOf(QLatin1Char('/')) + 1);
        if (separator) {
            // A part ends where a separator is typed (a one-digit month or day).
            if (!part.isEmpty() && separators < 2)
                m_typed += QLatin1Char('/');
        } else {
            if (separators < 2 && part.size() == 2)
                m_typed += QLatin1Char('/'); // the mask's separator
            if (separators < 2 || part.size() < 4)
                m_typed += c;
        }
        showTyped();
        if (m_typed.count(QLatin1Char('/')) == 2 && m_typed.section(QLatin1Char('/'), 2).size() == 4)
            commitTyped();
        return true;
    }
    if (!m_typing)
        return false;
    switch (key->key()) {
    case Qt::Key_Backspace:
        m_typed.chop(1);
        if (m_typed.isEmpty())
            dropTyped();
        else
            showTyped();
        return true;
    case Qt::Key_Escape:
        dropTyped();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Taken, the key goes on (Enter and Tab move on); refused, it stays here.
        return !commitTyped();
    default:
        dropTyped();
        return false;
    }
}

bool DTPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress && numericFormat() &&
        typeKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == m_edit && event->type() == QEvent::FocusOut && m_typing)
        commitTyped();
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
