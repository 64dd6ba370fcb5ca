#include "reports/dialog_parts.h"

#include "controls/dtpicker.h"
#include "ui/entry.h"
#include "ui/vb.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>

namespace reports {

namespace {

// Enter acts as Tab: the focus moves to the next control after the picker
// (the picker's own parts are passed over).
class EnterToTab : public QObject {
public:
    explicit EnterToTab(QWidget* picker) : QObject(picker), m_picker(picker) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (ui::isEnterKey(key)) {
                QWidget* next = m_picker->nextInFocusChain();
                int guard = 0;
                while (next && next != m_picker && guard++ < 500
                       && (m_picker->isAncestorOf(next) || !next->isVisible() || !next->isEnabled()
                           || !(next->focusPolicy() & Qt::TabFocus) || next->window() != m_picker->window()))
                    next = next->nextInFocusChain();
                if (next && next != m_picker)
                    next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_picker;
};

} // namespace

QDate dateOrToday(const QString& text)
{
    const QDate d = vb::CDate(text.trimmed());
    return d.isValid() ? d : QDate::currentDate();
}

void enterSendsTab(controls::DTPicker* picker)
{
    picker->dateEdit()->installEventFilter(new EnterToTab(picker));
}

QGroupBox* noteFrame(QWidget* parent, const char* name, const QString& title, const QString& note)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QLatin1String(name));
    auto* icon = new QLabel(frame);
    icon->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* text = new QLabel(note, frame);
    text->setWordWrap(true);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return frame;
}

} // namespace reports
