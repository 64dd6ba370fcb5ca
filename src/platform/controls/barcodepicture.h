#pragma once
// A picture box that shows a barcode of its code text. Its members are read
// by name, as the tag printing reads them: Barcode (the code text), Picture
// (the barcode image) and Height (the box's height in twips).
#include <QImage>
#include <QLabel>

#include "reporting/reportfile.h"

namespace controls {

class BarcodePicture : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Barcode READ Barcode WRITE setBarcode)
    Q_PROPERTY(QImage Picture READ Picture)
    Q_PROPERTY(int Height READ Height)
    Q_PROPERTY(int Symbology READ Symbology WRITE setSymbology)
public:
    // Symbology: 0 Code 39, 1 Code 39 extended (full ASCII), 2 Code 128 A,
    // 3 Code 128 B, 4 Code 128 C, 5 Code 128 choosing its sets itself.
    explicit BarcodePicture(QWidget* parent = nullptr);
    static reporting::Symbology symbologyOf(int index);

    QString Barcode() const { return m_code; }
    void setBarcode(const QString& code);
    int Symbology() const { return m_symbology; }
    void setSymbology(int index);
    // The barcode drawn at the box's size; a null image when there is no code
    // or it cannot be encoded (errorText() says why).
    QImage Picture() const { return m_picture; }
    int Height() const;
    QString errorText() const { return m_error; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QString m_code;
    int m_symbology = 2;
    QImage m_picture;
    QString m_error;
    void redraw();
};

} // namespace controls
