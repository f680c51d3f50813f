#pragma once

#include "widgets/ValidateRules.h"

#include <QLineEdit>
#include <cstdint>
#include <functional>

namespace widgets {

// A single-line field that lets through only what its display format accepts, keeps its value
// text (EditText) apart from the text it shows, and brings the value inside its limits when it
// commits: on losing the focus, after a paste and when the program writes Text or EditText.
// It never shows a message: what it refuses, it drops. A read-only field looks read-only: the
// window's ground instead of the writing ground, and Tab passes it by.
//
// Handlers are plain callbacks (the station's handlers are procedures of the main window); each
// call passes through framework::runGuarded, so an exception from a handler reaches the standard
// error report and never crosses Qt's event loop.
//
// setText() commits; it hides QLineEdit::setText, so write the field through a TValidateEdit.
// text() is the shown text. The decimal separator and the currency symbol are those of
// framework::formatSettings() at the moment they are needed.
class TValidateEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TValidateEdit(QWidget* parent = nullptr);

    void setDisplayFormat(DisplayFormat format) { format_.displayFormat = format; }
    DisplayFormat displayFormat() const { return format_.displayFormat; }
    // The accepted characters of a dfCheckChars field.
    void setCheckChars(const QString& characters);
    QString checkChars() const;

    void setHasMinValue(bool on) { format_.hasMinValue = on; }
    void setMinValue(double value) { format_.minValue = value; }
    void setHasMaxValue(bool on) { format_.hasMaxValue = on; }
    void setMaxValue(double value) { format_.maxValue = value; }
    bool hasMinValue() const { return format_.hasMinValue; }
    double minValue() const { return format_.minValue; }
    bool hasMaxValue() const { return format_.hasMaxValue; }
    double maxValue() const { return format_.maxValue; }

    void setText(const QString& text) { commit(text); }
    void setEditText(const QString& text) { commit(text); }
    QString editText() const { return editText_; }
    // The value text as a whole number with an optional sign; 0 when it is not one.
    std::int64_t integerValue() const;

    // After every change of the shown text.
    void setOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }
    // When a commit leaves a value text other than the last committed one.
    void setOnValueChanged(std::function<void()> handler) { onValueChanged_ = std::move(handler); }

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    FieldFormat formatInForce() const;
    bool acceptsTyped(char32_t c) const;
    void commit(const QString& text);
    void showText(const QString& text);
    void shownTextChanged();
    void showReadOnlyGround();

    FieldFormat format_;
    QString editText_;
    QString lastCommitted_;
    bool showing_ = false;
    std::function<void()> onChange_;
    std::function<void()> onValueChanged_;
};

} // namespace widgets
