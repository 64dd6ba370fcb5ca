#pragma once
#include <QTextEdit>

#include "ui/laidout.h"

namespace controls {

// The rich-text box: a text edit that keeps the text it was given in its
// stored form. TextRTF gives back exactly what setTextRTF received while the
// user has not changed the box (so a stored specification survives a round
// trip through the box unchanged); after a change it is the box's content in
// the stored text's form: HTML when that was rich text, plain text otherwise.
// Text is always the plain text, as shown.
class RichTextBox : public QTextEdit, public ui::LaidOutControl {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // The stored text, the shown text and whether the box is read-only.
    std::function<void()> captureLaidOut() override;

    QString TextRTF() const;
    void setTextRTF(const QString& stored);
    QString Text() const { return toPlainText(); }
    void setText(const QString& plain);

private:
    QString m_stored;
    bool m_rich = false;
};

} // namespace controls
