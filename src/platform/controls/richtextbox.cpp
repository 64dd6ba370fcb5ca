/*
 * Keeps a text's stored form beside the document that shows it. The document's modified flag
 * decides which of the two TextRTF returns, so the methods that load a text clear that flag last.
 */
#include "controls/richtextbox.h"

#include <QPointer>
#include <QSignalBlocker>

namespace controls {

RichTextBox::RichTextBox(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(true);
}

std::function<void()> RichTextBox::captureLaidOut()
{
    const QString stored = m_stored, html = toHtml();
    const bool rich = m_rich, readOnly = isReadOnly();
    // The returned function may run after the box is gone; it then does nothing.
    QPointer<RichTextBox> self(this);
    return [=] {
        if (!self)
            return;
        // Restoring the content must not reach the box's listeners as an edit.
        const QSignalBlocker block(self.data());
        self->setHtml(html);
        self->m_stored = stored;
        self->m_rich = rich;
        self->setReadOnly(readOnly);
        self->document()->setModified(false);
    };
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
