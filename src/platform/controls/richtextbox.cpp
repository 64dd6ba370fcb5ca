#include "controls/richtextbox.h"

namespace controls {

RichTextBox::RichTextBox(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(true);
}

void RichTextBox::setTextRTF(const QString& stored)
{
    m_rich = Qt::mightBeRichText(stored);
    if (m_rich)
        setHtml(stored);
    else
        setPlainText(stored);
    m_stored = stored;
    document()->setModified(false);
}

void RichTextBox::setText(const QString& plain)
{
    setPlainText(plain);
    m_stored = plain;
    m_rich = false;
    document()->setModified(false);
}

QString RichTextBox::TextRTF() const
{
    if (!document()->isModified())
        return m_stored;
    return m_rich ? toHtml() : toPlainText();
}

} // namespace controls
