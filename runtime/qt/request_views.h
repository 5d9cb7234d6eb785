#pragma once

// The kinds of request view: message boxes, pop-up menus and the four standard dialogs.
// Each is shown without a nested event loop (show() or popup()) and answers through the
// signals of its widget.

#include "runtime/qt/request_view.h"

#include <QPointer>
#include <optional>
#include <string>

class QColorDialog;
class QDialog;
class QFileDialog;
class QFontDialog;
class QMenu;
class QMessageBox;
class QPrintDialog;
class QPrinter;
class QPushButton;

namespace rt::qt {

class MessageBoxView final : public RequestView {
public:
    using RequestView::RequestView;
    ~MessageBoxView() override;
    void open(QWidget* parent) override;
    QWidget* widget() const override;

    // A person clicks the button with this text (blanks, "&" and case ignored), or presses
    // Enter, which presses the default button.
    bool press(std::string_view buttonText);
    void pressDefault();
    // A key as a person presses it on the box: where its focus is.
    void key(int code, char character);
    // The buttons' texts as shown.
    std::vector<std::string> buttonTexts() const;

private:
    QPointer<QMessageBox> box_;
};

class PopupMenuView final : public RequestView {
public:
    using RequestView::RequestView;
    ~PopupMenuView() override;
    void open(QWidget* parent) override;
    QWidget* widget() const override;

    // A person clicks the item with this text ("&" and case ignored), or closes the menu
    // with Esc; throws nothing.
    enum class Choice { Chosen, Missing, Disabled };
    Choice choose(std::string_view itemText);
    void dismiss();

private:
    QPointer<QMenu> menu_;
};

class FileDialogView final : public RequestView {
public:
    using RequestView::RequestView;
    ~FileDialogView() override;
    void open(QWidget* parent) override;
    QWidget* widget() const override;
    void finish(std::optional<std::string> path);
    // A person types the path into the file name and presses Enter, or presses Esc.
    void answerByPerson(const std::optional<std::string>& path);

private:
    QPointer<QFileDialog> dialog_;
};

class FontDialogView final : public RequestView {
public:
    using RequestView::RequestView;
    ~FontDialogView() override;
    void open(QWidget* parent) override;
    QWidget* widget() const override;
    void finish(bool ok);
    void cancelByPerson(); // Esc
    // The driver's choice: the font that the user picks (with its colour).
    void pick(const rt::ui::FontSpec& font);

private:
    void showColor();

    QPointer<QDialog> dialog_;
    QPointer<QFontDialog> fonts_;
    QPointer<QPushButton> colorButton_;
    QPointer<QColorDialog> colors_;
    rt::ui::Color color_;
};

class ColorDialogView final : public RequestView {
public:
    using RequestView::RequestView;
    ~ColorDialogView() override;
    void open(QWidget* parent) override;
    QWidget* widget() const override;
    void finish(std::optional<rt::ui::Color> color);
    void cancelByPerson(); // Esc

private:
    QPointer<QColorDialog> dialog_;
};

class PrinterDialogView final : public RequestView {
public:
    using RequestView::RequestView;
    ~PrinterDialogView() override;
    void open(QWidget* parent) override;
    QWidget* widget() const override;
    void finish(std::optional<std::string> printer);
    void cancelByPerson(); // Esc

private:
    std::shared_ptr<QPrinter> printer_; // kept until the dialog has gone
    QPointer<QPrintDialog> dialog_;
};

} // namespace rt::qt
