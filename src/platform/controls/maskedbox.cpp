/*
 * Puts a fixed-form entry on top of QLineEdit's input mask. A change of mask or prompt goes
 * through applyMask, which rewrites the "#" form into Qt's own. The reading methods all start from
 * the displayed text, comparing it with the mask or looking for the prompt, so m_mask and m_prompt
 * must agree with the input mask that is set.
 */
#include "controls/maskedbox.h"

#include <stdexcept>

namespace controls {

MaskEdBox::MaskEdBox(QWidget* parent) : QLineEdit(parent)
{
    applyMask();
    connect(this, &QLineEdit::textChanged, this, [this] { Q_EMIT Change(); });
}

void MaskEdBox::setMask(const QString& mask)
{
    m_mask = mask;
    applyMask();
}

void MaskEdBox::setPromptChar(QChar prompt)
{
    const QString before = Text();
    m_prompt = prompt;
    applyMask();
    QLineEdit::setText(before);
}

// Qt's input mask does the typing: a digit place is "0" (a digit allowed, not
// required), literals are escaped, the blank is the prompt character.
void MaskEdBox::applyMask()
{
    if (m_mask.isEmpty()) {
        setInputMask(QString());
        return;
    }
    // "##/##/####" with the prompt "_" becomes "00\/00\/0000;_". Literals are escaped because Qt
    // would read some letters and signs as places of its own.
    QString qtMask;
    for (const QChar c : m_mask) {
        if (c == QLatin1Char('#'))
            qtMask += QLatin1Char('0');
        else {
            qtMask += QLatin1Char('\\');
            qtMask += c;
        }
    }
    qtMask += QLatin1Char(';');
    qtMask += m_prompt;
    setInputMask(qtMask);
}

QString MaskEdBox::Text() const
{
    return displayText();
}

void MaskEdBox::setText(const QString& text)
{
    if (m_mask.isEmpty()) {
        QLineEdit::setText(text);
        return;
    }
    // An empty text would fail the length check below, so it is handled first.
    if (text.isEmpty()) {
        QLineEdit::setText(QString());
        return;
    }
    bool fits = text.size() == m_mask.size();
    for (qsizetype i = 0; fits && i < text.size(); ++i) {
        const QChar m = m_mask.at(i);
        const QChar c = text.at(i);
        fits = m == QLatin1Char('#') ? (c.isDigit() || c == m_prompt) : c == m;
    }
    if (!fits)
        throw std::invalid_argument("Invalid property value.");
    // Qt skips a blank typed into a digit place without moving on, so the
    // digits are placed one by one at their own positions.
    QLineEdit::setText(QString());
    // The emptied box shows its literals and prompts ("__/__/____"), which gives each digit its
    // final position.
    QString filled = displayText();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (m_mask.at(i) == QLatin1Char('#'))
            filled[i] = text.at(i);
    QLineEdit::setText(filled);
}

QString MaskEdBox::ClipText() const
{
    const QString shown = Text();
    if (m_mask.isEmpty())
        return shown;
    QString digits;
    for (qsizetype i = 0; i < shown.size() && i < m_mask.size(); ++i)
        if (m_mask.at(i) == QLatin1Char('#') && shown.at(i) != m_prompt)
            digits += shown.at(i);
    return digits;
}

bool MaskEdBox::isComplete() const
{
    return !Text().contains(m_prompt);
}

MaskEdBox::DateEntry MaskEdBox::dateEntry(QDate* date) const
{
    // The order matters: an empty box also contains prompts and would otherwise count as
    // incomplete. `date` is written only for a valid date.
    if (ClipText().isEmpty())
        return DateEntry::Empty;
    if (!isComplete())
        return DateEntry::Incomplete;
    const QDate d = QDate::fromString(Text(), QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid())
        return DateEntry::NoDate;
    if (date)
        *date = d;
    return DateEntry::Valid;
}

} // namespace controls
