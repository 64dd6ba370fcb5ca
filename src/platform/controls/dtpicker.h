#pragma once
// The date picker: a date box with a drop-down calendar, a display format
// (the workstation's short date, a long date, or a custom format such as
// "MM/dd/yyyy", "MMMM yyyy" or "yyyy"), a range the value keeps to, and an
// optional check box that says whether a date is chosen at all.
#include <QDate>
#include <QWidget>

#include "ui/laidout.h"

class QCheckBox;
class QDateEdit;

namespace controls {

class DTPicker : public QWidget, public ui::LaidOutControl {
    Q_OBJECT
    Q_PROPERTY(QDate Value READ Value WRITE setValue NOTIFY Change USER true)
    Q_PROPERTY(QDate MinDate READ MinDate WRITE setMinDate)
    Q_PROPERTY(QDate MaxDate READ MaxDate WRITE setMaxDate)
    Q_PROPERTY(int Format READ Format WRITE setFormat)
    Q_PROPERTY(QString CustomFormat READ CustomFormat WRITE setCustomFormat)
    Q_PROPERTY(bool CheckBox READ CheckBox WRITE setCheckBox)
    Q_PROPERTY(bool Checked READ Checked WRITE setChecked NOTIFY Change)
public:
    enum DisplayFormat { dtpLongDate = 0, dtpShortDate = 1, dtpTime = 2, dtpCustom = 3 };

    explicit DTPicker(QWidget* parent = nullptr);

    // The value, its range, the format and the tick box.
    std::function<void()> captureLaidOut() override;

    // The picked date. A value outside MinDate..MaxDate is brought inside it;
    // an invalid date leaves the value as it was.
    QDate Value() const;
    void setValue(const QDate& date);
    // Year, Month and Day of the value, as the picker's parts are read.
    int Year() const { return Value().year(); }
    int Month() const { return Value().month(); }
    int Day() const { return Value().day(); }

    QDate MinDate() const;
    void setMinDate(const QDate& date);
    QDate MaxDate() const;
    void setMaxDate(const QDate& date);

    int Format() const { return m_format; }
    void setFormat(int format);
    // The custom format takes effect while Format is dtpCustom, and setting it
    // chooses dtpCustom. Letters: d, dd, ddd, dddd (day), M, MM, MMM, MMMM
    // (month), y, yy, yyyy (year); text in single quotes and any other
    // character are shown as they stand.
    QString CustomFormat() const { return m_customFormat; }
    void setCustomFormat(const QString& format);
    // The text the box shows now.
    QString text() const;

    // With CheckBox on, a tick box stands before the date; an unticked box
    // greys the date out and Checked reads False. Without it Checked is True.
    bool CheckBox() const { return m_checkBox; }
    void setCheckBox(bool on);
    bool Checked() const;
    void setChecked(bool on);

    // A date in a numeric month/day/year format is typed straight in, as in
    // a masked "mm/dd/yyyy" box: digits with or without the separators
    // ("2/29/2028", "02292028"), two-digit years read by db::fullYear. The
    // typed date is taken whole when its year has four digits, or on Enter,
    // Tab or leaving the box; a date that does not exist, or lies outside
    // the range, is refused with a message and the value stays as it was.
    // Esc drops the typing.
    bool typing() const { return m_typing; }

    // The inner date box, for tests that type into it.
    QDateEdit* dateEdit() const { return m_edit; }

protected:
    // Keys sent to the picker itself go to its date box, as its focus does.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The value or the tick changed, by the user or by the program.
    void Change();

private:
    QCheckBox* m_check = nullptr;
    QDateEdit* m_edit = nullptr;
    int m_format = dtpShortDate;
    QString m_customFormat;
    bool m_checkBox = false;
    bool m_typing = false;
    bool m_forwarding = false;
    QString m_typed;
    void applyFormat();
    bool numericFormat() const;
    bool typeKey(const QKeyEvent* key);
    void showTyped();
    // Takes the typed date; false when it was refused.
    bool commitTyped();
    void dropTyped();
};

} // namespace controls
