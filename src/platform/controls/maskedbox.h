#pragma once
// A masked entry box. The mask names a digit place with "#"; every other
// character of the mask is a literal that the box shows and the user types
// over. Unfilled places show the prompt character, and Text() keeps it, so a
// caller tells an empty or incomplete entry by the prompt in its text
// ("__/__/____", "03/1_/2023").
#include <QDate>
#include <QLineEdit>
#include <QString>

namespace controls {

class MaskEdBox : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY Change)
public:
    explicit MaskEdBox(QWidget* parent = nullptr);

    // "##/##/####" by default; an empty mask makes a plain box.
    QString Mask() const { return m_mask; }
    void setMask(const QString& mask);
    QChar PromptChar() const { return m_prompt; }
    void setPromptChar(QChar prompt);

    // The text as shown: literals, typed digits and the prompt in the places
    // not filled.
    QString Text() const;
    // Sets the text. It must fit the mask place by place (a digit or the
    // prompt in each "#" place, the literal in every other); an empty text
    // empties every place. Anything else is refused with std::invalid_argument
    // ("Invalid property value."), and the box keeps its text.
    void setText(const QString& text);
    // The typed digits alone, without literals and prompts.
    QString ClipText() const;
    // True when every "#" place holds a digit.
    bool isComplete() const;
    // What a date box ("##/##/####") holds: nothing typed, part of a date, a
    // real date (given in `date`), or a complete entry that is no date
    // ("02/30/2024"), which a window refuses rather than store as no date.
    enum class DateEntry { Empty, Incomplete, Valid, NoDate };
    DateEntry dateEntry(QDate* date = nullptr) const;
    // Empties every place.
    void clearEntry() { setText(QString()); }

Q_SIGNALS:
    void Change();

private:
    QString m_mask = QStringLiteral("##/##/####");
    QChar m_prompt = QLatin1Char('_');
    void applyMask();
};

} // namespace controls
