#pragma once

#include <QToolButton>

namespace ui {

// A colour-picker button: shows its colour as a swatch and lets the user
// choose another through the colour dialog. The value is a colour as Long,
// 0x00BBGGRR or a system colour reference 0x800000nn (kept as given until the
// user picks a colour).
class ColorPicker : public QToolButton {
    Q_OBJECT
public:
    explicit ColorPicker(QWidget *parent = nullptr);

    qint32 value() const { return m_value; }
    void setValue(qint32 color);

    // Asks for a colour through the prompt service; true when one was chosen.
    bool pick();

    // The colour that stands for "no colour of its own" (white, 0xFFFFFF, an
    // unfilled cell's look, unless set otherwise): a user of the picker
    // compares a chosen colour with it.
    qint32 DefaultColor() const { return m_defaultColor; }
    void setDefaultColor(qint32 color) { m_defaultColor = color; }

signals:
    void valueChanged(qint32 color);
    // Every colour the user picks, the current one picked again included.
    void colorChosen(qint32 color);

protected:
    void changeEvent(QEvent *event) override;

private:
    void paintSwatch();

    qint32 m_value = 0;
    qint32 m_defaultColor = 0xFFFFFF;
};

} // namespace ui
