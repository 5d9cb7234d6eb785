/*
 * Builds and drives the Qt widgets for each kind of request. makeRequestView picks a view by the
 * index of the request's spec variant; open creates a non-modal widget and wires its click or
 * finished signal to answer; the methods that act as a person (press, choose, answerByPerson,
 * cancelByPerson) use simulated clicks and keys, so the answer still comes through those signals.
 * Each view holds its widget by QPointer and deletes it in its destructor only while unanswered,
 * since answer has already scheduled deletion.
 */
#include "runtime/qt/request_views.h"

#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/person_input.h"
#include "runtime/qt/popup_place.h"
#include "runtime/qt/qt_color.h"
#include "runtime/qt/qt_font.h"
#include "runtime/qt/qt_text.h"
#include "runtime/qt/title_width.h"
#include "runtime/qt/unique_accelerators.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/text_match.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace rt::qt {

using rt::ui::Answer;

namespace {

// Dynamic property names attached to buttons and menu actions; valueProperty carries the program's
// number that answer reports for the choice.
constexpr const char* valueProperty = "rtValue";
constexpr const char* labelProperty = "rtLabel"; // the button's text as the program gave it

// The toolkit's button for a standard button of the program: it shows the toolkit's own text,
// in the language of the toolkit's translations.
QMessageBox::StandardButton toolkitButton(const rt::ui::MessageButton& button) {
    // A button not marked standard gets NoButton, so open adds it with the program's own label.
    if (!rt::ui::isStandardButton(button)) {
        return QMessageBox::NoButton;
    }
    switch (button.value) {
    case rt::ui::button::ok:
        return QMessageBox::Ok;
    case rt::ui::button::yes:
        return QMessageBox::Yes;
    case rt::ui::button::no:
        return QMessageBox::No;
    case rt::ui::button::abort:
        return QMessageBox::Abort;
    case rt::ui::button::retry:
        return QMessageBox::Retry;
    case rt::ui::button::ignore:
        return QMessageBox::Ignore;
    case rt::ui::button::cancel:
        return QMessageBox::Cancel;
    case rt::ui::button::help:
        return QMessageBox::Help;
    default:
        return QMessageBox::NoButton;
    }
}

QMessageBox::Icon boxIcon(rt::ui::Icon icon) {
    switch (icon) {
    case rt::ui::Icon::Exclamation:
        return QMessageBox::Warning;
    case rt::ui::Icon::Question:
        return QMessageBox::Question;
    case rt::ui::Icon::Stop:
        return QMessageBox::Critical;
    case rt::ui::Icon::Information:
        return QMessageBox::Information;
    case rt::ui::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

std::string buttonKey(std::string_view label) {
    return rt::upper(rt::ui::withoutBlanksAndAccelerator(label));
}

// A file pattern that matches without regard to case: "*.xls" becomes "*.[xX][lL][sS]".
QString caselessPattern(const QString& pattern) {
    QString caseless;
    for (const QChar c : pattern) {
        // Letters without case, digits and wildcards pass unchanged; a cased letter becomes a
        // bracket class holding both forms.
        if (c.isLetter() && c.toLower() != c.toUpper()) {
            caseless += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        } else {
            caseless += c;
        }
    }
    return caseless;
}

// Each filter's ';'-separated patterns become one entry, so description "Excel" with
// "*.xls;*.xlsx" gives "Excel (*.[xX][lL][sS] *.[xX][lL][sS][xX])".
QStringList nameFilters(const std::vector<rt::ui::FileFilter>& filters) {
    QStringList list;
    for (const auto& filter : filters) {
        QStringList patterns;
        for (const QString& pattern :
             toQt(filter.patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << caselessPattern(pattern.trimmed());
        }
        list << QStringLiteral("%1 (%2)").arg(toQt(filter.description),
                                              patterns.join(QLatin1Char(' ')));
    }
    return list;
}

// Runs `handler` once the widget has gone back to the event loop, if the request is still
// open then (a menu closes before it reports the item chosen).
void afterwards(GuiHost& host, rt::ui::RequestId id, std::function<void(RequestView&)> handler) {
    // Looking the view up by id, not through a held pointer, finds nothing once the host has
    // dropped the view, so a late timer touches no deleted view.
    QTimer::singleShot(0, &host, [&host, id, handler = std::move(handler)] {
        if (RequestView* view = host.request(id); view != nullptr && !view->answered()) {
            handler(*view);
        }
    });
}

QIcon colorSwatch(rt::ui::Color color) {
    QPixmap swatch(16, 16);
    // An absent colour shows as a black swatch.
    swatch.fill(toQColor(color).value_or(Qt::black));
    return QIcon(swatch);
}

} // namespace

// The cases follow the order of the alternatives in the request's spec variant; any index past 4
// makes a printer dialog.
std::unique_ptr<RequestView> makeRequestView(GuiHost& host, rt::ui::Request request) {
    switch (request.spec.index()) {
    case 0:
        return std::make_unique<MessageBoxView>(host, std::move(request));
    case 1:
        return std::make_unique<PopupMenuView>(host, std::move(request));
    case 2:
        return std::make_unique<FileDialogView>(host, std::move(request));
    case 3:
        return std::make_unique<FontDialogView>(host, std::move(request));
    case 4:
        return std::make_unique<ColorDialogView>(host, std::move(request));
    default:
        return std::make_unique<PrinterDialogView>(host, std::move(request));
    }
}

// --- Message boxes --------------------------------------------------------------------

namespace {

// A box with a short text is narrow, and the window manager then cuts its title ("Upis
// …atelja", or "vo…ar" where the box has no caption and the bar shows the program's name):
// the box is made as wide as its title bar needs.
void keepTitleWhole(QMessageBox& box) {
    // Message boxes lay out in a QGridLayout; any other layout leaves the box as it is.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    // A zero-height spacer spanning every column on a new bottom row makes the box at least as
    // wide as its title bar.
    grid->addItem(
        new QSpacerItem(titleBarWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
        grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

// After an answer the widget is already scheduled by deleteLater, so only an unanswered box is
// deleted here; the QPointer reads null if Qt deleted the box with its parent.
MessageBoxView::~MessageBoxView() {
    if (!answered()) {
        delete box_.data();
    }
}

QWidget* MessageBoxView::widget() const {
    return box_;
}

void MessageBoxView::open(QWidget* parent) {
    const auto& spec = std::get<rt::ui::MessageBoxSpec>(request().spec);
    box_ = new QMessageBox(parent);
    // Non-modal, so the event loop and the other windows keep working while the request waits for
    // its answer.
    box_->setWindowModality(Qt::NonModal);
    box_->setWindowTitle(toQt(spec.caption));
    box_->setText(messageText(spec.text));
    box_->setTextFormat(Qt::PlainText);
    box_->setIcon(boxIcon(spec.icon));
    // Each button keeps the program's value and label as properties whatever text it shows;
    // defaultIndex and escapeIndex name buttons by their position in spec.buttons.
    for (std::size_t i = 0; i < spec.buttons.size(); ++i) {
        const auto& button = spec.buttons[i];
        const QMessageBox::StandardButton standard = toolkitButton(button);
        QPushButton* shown = standard != QMessageBox::NoButton
                                 ? box_->addButton(standard)
                                 : box_->addButton(toQt(button.label), QMessageBox::ActionRole);
        shown->setProperty(valueProperty, button.value);
        shown->setProperty(labelProperty, toQt(button.label));
        if (static_cast<int>(i) == spec.defaultIndex) {
            box_->setDefaultButton(shown);
        }
        if (static_cast<int>(i) == spec.escapeIndex) {
            box_->setEscapeButton(shown); // Esc answers the choice that changes nothing
        }
    }
    keepTitleWhole(*box_);
    // A click by mouse, Enter on the default button or Esc on the escape button all reach
    // buttonClicked, which answers with that button's value.
    QObject::connect(box_, &QMessageBox::buttonClicked, box_, [this](QAbstractButton* button) {
        Answer chosen;
        chosen.choice = button->property(valueProperty).toInt();
        chosen.ok = true;
        answer(std::move(chosen));
    });
    // Raising and activating the box gives it keyboard focus, so keys sent to it reach its
    // buttons.
    box_->show();
    box_->raise();
    box_->activateWindow();
}

bool MessageBoxView::press(std::string_view buttonText) {
    if (!box_) {
        return false;
    }
    // Both sides are normalised by buttonKey, so a standard button showing the toolkit's
    // translated text is still found by the program's own text.
    const std::string wanted = buttonKey(buttonText);
    for (QAbstractButton* button : box_->buttons()) {
        // By the text shown, or by the program's own text of a standard button.
        if (buttonKey(fromQt(button->text())) == wanted ||
            buttonKey(fromQt(button->property(labelProperty).toString())) == wanted) {
            // The first match is clicked at its centre; a failed click returns false as if nothing
            // matched.
            return person::clickMiddle(button);
        }
    }
    return false;
}

void MessageBoxView::pressDefault() {
    if (box_) {
        // Enter goes to the widget keyReceiver picks in the box, so the default button, if there
        // is one, is clicked.
        person::key(person::keyReceiver(box_, box_), rt::ui::key::enter);
    }
}

void MessageBoxView::key(int code, char character) {
    if (box_) {
        person::key(person::keyReceiver(box_, box_), code, character);
    }
}

std::vector<std::string> MessageBoxView::buttonTexts() const {
    std::vector<std::string> texts;
    if (box_) {
        for (QAbstractButton* button : box_->buttons()) {
            // These are the texts shown, which for standard buttons come from the toolkit rather
            // than the program.
            texts.push_back(fromQt(button->text()));
        }
    }
    return texts;
}

// --- Pop-up menus ---------------------------------------------------------------------

PopupMenuView::~PopupMenuView() {
    if (!answered()) {
        delete menu_.data();
    }
}

QWidget* PopupMenuView::widget() const {
    return menu_;
}

void PopupMenuView::open(QWidget* parent) {
    const auto& spec = std::get<rt::ui::PopupSpec>(request().spec);
    menu_ = new QMenu(parent);
    for (const auto& item : spec.items) {
        if (item.separator) {
            menu_->addSeparator();
            continue;
        }
        // Each action answers with its item's position, not its index in spec.items, so separators
        // are never counted.
        QAction* action = menu_->addAction(toQt(item.text));
        action->setEnabled(item.enabled);
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
        action->setProperty(valueProperty, item.position);
        QObject::connect(action, &QAction::triggered, menu_, [this, position = item.position] {
            Answer chosen;
            chosen.choice = position;
            chosen.ok = true;
            answer(std::move(chosen));
        });
    }
    const rt::ui::RequestId id = this->id();
    GuiHost& owner = host();
    // Owner and id are captured instead of this, since the view may be gone by the time the
    // deferred handler runs.
    QObject::connect(menu_, &QMenu::aboutToHide, menu_, [&owner, id] {
        // Closed without a choice, unless the item chosen reports itself right after.
        afterwards(owner, id, [](RequestView& view) { view.answer(Answer{}); });
    });
    menu_->popup(popupPlace());
}

PopupMenuView::Choice PopupMenuView::choose(std::string_view itemText) {
    if (!menu_) {
        return Choice::Missing;
    }
    // Items compare trimmed, upper-cased and without accelerator; the first matching item decides,
    // a disabled one giving Disabled without a click.
    const std::string wanted = rt::upper(rt::trim(rt::ui::withoutAccelerator(itemText)));
    for (QAction* action : menu_->actions()) {
        if (action->isSeparator() ||
            rt::upper(rt::trim(rt::ui::withoutAccelerator(fromQt(action->text())))) != wanted) {
            continue;
        }
        if (!action->isEnabled()) {
            return Choice::Disabled;
        }
        // The click lands at the centre of the item's rectangle in menu coordinates, so the menu's
        // own triggered signal does the answering.
        return person::click(menu_, menu_->actionGeometry(action).center()) ? Choice::Chosen
                                                                            : Choice::Missing;
    }
    return Choice::Missing;
}

void PopupMenuView::dismiss() {
    // A menu that is gone or hidden has no closing left to answer, so the else branch answers
    // empty at once.
    if (menu_ && menu_->isVisible()) {
        person::key(menu_, rt::ui::key::esc); // the menu closes; its closing answers
    } else {
        answer(Answer{});
    }
}

// --- File dialog ----------------------------------------------------------------------

namespace {

// The list of files shows its size, kind and date columns whole ("1,2 KiB", "CSV dokument"),
// the name taking the room left; the dialog opens wide enough for them.
void showColumnsWhole(QFileDialog& dialog) {
    // treeView is the detail view inside the non-native dialog; if it is not found, only the size
    // is set.
    if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column) {
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
    const QSize hint = dialog.sizeHint();
    // At least 820 by 480 pixels, or more when the dialog asks for more.
    dialog.resize(std::max(hint.width(), 820), std::max(hint.height(), 480));
}

} // namespace

FileDialogView::~FileDialogView() {
    if (!answered()) {
        delete dialog_.data();
    }
}

QWidget* FileDialogView::widget() const {
    return dialog_;
}

void FileDialogView::open(QWidget* parent) {
    const auto& spec = std::get<rt::ui::FileDialogSpec>(request().spec);
    dialog_ = new QFileDialog(parent, toQt(spec.caption));
    // The widget dialog lets answerByPerson find and type into its name field; with no overwrite
    // question, Enter on an existing name accepts it at once.
    dialog_->setOption(QFileDialog::DontUseNativeDialog);
    dialog_->setOption(QFileDialog::DontConfirmOverwrite);
    dialog_->setWindowModality(Qt::NonModal);
    switch (spec.mode) {
    case rt::ui::FileDialogMode::Open:
        dialog_->setFileMode(QFileDialog::ExistingFile);
        dialog_->setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case rt::ui::FileDialogMode::Save:
        dialog_->setFileMode(QFileDialog::AnyFile);
        dialog_->setAcceptMode(QFileDialog::AcceptSave);
        break;
    // Directory mode sets no accept mode and keeps the dialog's AcceptOpen default.
    case rt::ui::FileDialogMode::Directory:
        dialog_->setFileMode(QFileDialog::Directory);
        dialog_->setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    const QStringList filters = nameFilters(spec.filters);
    if (!filters.isEmpty()) {
        dialog_->setNameFilters(filters);
    }
    // An initial folder opens that folder; an initial file opens its folder with the name
    // preselected, so "/data/a.csv" opens /data and selects a.csv.
    const QString initial = toQt(spec.initial);
    if (!initial.isEmpty()) {
        const QFileInfo info(initial);
        if (info.isDir()) {
            dialog_->setDirectory(initial);
        } else {
            dialog_->setDirectory(info.absolutePath());
            dialog_->selectFile(info.fileName());
        }
    }
    showColumnsWhole(*dialog_);
    // Every close, by a button, by Esc or by the window's close, ends in finished; only an
    // accepted close with a selected file answers a path.
    QObject::connect(dialog_, &QDialog::finished, dialog_, [this](int result) {
        const QStringList chosen = dialog_->selectedFiles();
        if (result == QDialog::Accepted && !chosen.isEmpty()) {
            finish(fromQt(chosen.first()));
        } else {
            finish(std::nullopt);
        }
    });
    dialog_->show();
}

void FileDialogView::answerByPerson(const std::optional<std::string>& path) {
    if (!dialog_) {
        return;
    }
    auto* name = dialog_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // With no path, or no visible name field, the person cancels with Esc.
    if (!path || name == nullptr || !name->isVisible()) {
        person::key(person::keyReceiver(dialog_, dialog_), rt::ui::key::esc);
        return;
    }
    // Clicking, selecting all and deleting clears any preselected name before the path is typed
    // and Enter accepts it.
    person::clickMiddle(name);
    person::key(name, rt::ui::key::ctrl + 'A');
    person::key(name, rt::ui::key::del);
    person::typeText(name, *path);
    person::key(name, rt::ui::key::enter);
}

void FileDialogView::finish(std::optional<std::string> path) {
    Answer chosen;
    // ok tells a chosen path from a cancel; text is empty on cancel.
    chosen.ok = path.has_value();
    chosen.text = path.value_or(std::string{});
    answer(std::move(chosen));
}

// --- Font dialog (with the font's colour) ---------------------------------------------

FontDialogView::~FontDialogView() {
    if (!answered()) {
        delete dialog_.data();
    }
}

QWidget* FontDialogView::widget() const {
    return dialog_;
}

void FontDialogView::open(QWidget* parent) {
    const auto& spec = std::get<rt::ui::FontDialogSpec>(request().spec);
    // The model's no-colour becomes black for the dialog and for the answer.
    color_ = spec.font.color.isNone() ? rt::ui::colors::black : spec.font.color;
    dialog_ = new QDialog(parent);
    dialog_->setWindowTitle(spec.caption.empty() ? QStringLiteral("Font") : toQt(spec.caption));
    dialog_->setWindowModality(Qt::NonModal);
    auto* layout = new QVBoxLayout(dialog_);
    // A QFontDialog with Qt::Widget flags and no buttons is embedded as a child, so the outer
    // dialog can put the colour button beside its own OK and Cancel.
    fonts_ = new QFontDialog(dialog_);
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts_->setCurrentFont(toQFont(spec.font, QApplication::font()));
    layout->addWidget(fonts_);
    auto* row = new QHBoxLayout;
    colorButton_ = new QPushButton(QStringLiteral("&Color..."), dialog_);
    colorButton_->setIcon(colorSwatch(color_));
    row->addWidget(colorButton_);
    row->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog_);
    row->addWidget(buttons);
    layout->addLayout(row);
    QObject::connect(colorButton_, &QPushButton::clicked, dialog_, [this] { showColor(); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog_, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog_, &QDialog::reject);
    QObject::connect(dialog_, &QDialog::finished, dialog_,
                     [this](int result) { finish(result == QDialog::Accepted); });
    dialog_->show();
}

void FontDialogView::showColor() {
    // One colour dialog at a time: a second click raises the open one; WA_DeleteOnClose and the
    // QPointer clear colors_ once it closes.
    if (colors_) {
        colors_->raise();
        return;
    }
    colors_ = new QColorDialog(toQColor(color_).value_or(Qt::black), dialog_);
    colors_->setOption(QColorDialog::DontUseNativeDialog);
    colors_->setWindowModality(Qt::NonModal);
    colors_->setAttribute(Qt::WA_DeleteOnClose);
    // colorSelected comes only on an accept, so cancelling the colour dialog keeps the earlier
    // colour and swatch.
    QObject::connect(colors_, &QColorDialog::colorSelected, dialog_, [this](const QColor& color) {
        color_ = fromQColor(color);
        if (colorButton_) {
            colorButton_->setIcon(colorSwatch(color_));
        }
    });
    colors_->show();
}

void FontDialogView::cancelByPerson() {
    if (dialog_) {
        person::key(person::keyReceiver(dialog_, dialog_), rt::ui::key::esc);
    }
}

void FontDialogView::finish(bool ok) {
    Answer chosen;
    chosen.ok = ok;
    // A cancel answers with no font; an accept reads the embedded dialog's current font together
    // with the colour chosen so far.
    if (ok && fonts_) {
        chosen.font = fromQFont(fonts_->currentFont(), color_);
    }
    answer(std::move(chosen));
}

// Answers directly, without OK, with the given font laid over the current one; a spec naming only
// size 12 keeps the current face and style.
void FontDialogView::pick(const rt::ui::FontSpec& font) {
    const QFont chosen = toQFont(font, fonts_ ? fonts_->currentFont() : QApplication::font());
    if (fonts_) {
        fonts_->setCurrentFont(chosen);
    }
    // A spec without a colour keeps the colour already chosen.
    if (!font.color.isNone()) {
        color_ = font.color;
    }
    Answer picked;
    picked.ok = true;
    picked.font = fromQFont(chosen, color_);
    answer(std::move(picked));
}

// --- Colour dialog --------------------------------------------------------------------

ColorDialogView::~ColorDialogView() {
    if (!answered()) {
        delete dialog_.data();
    }
}

QWidget* ColorDialogView::widget() const {
    return dialog_;
}

void ColorDialogView::open(QWidget* parent) {
    const auto& spec = std::get<rt::ui::ColorDialogSpec>(request().spec);
    // An absent start colour opens on white.
    dialog_ = new QColorDialog(toQColor(spec.color).value_or(Qt::white), parent);
    dialog_->setOption(QColorDialog::DontUseNativeDialog);
    dialog_->setWindowModality(Qt::NonModal);
    if (!spec.caption.empty()) {
        dialog_->setWindowTitle(toQt(spec.caption));
    }
    QObject::connect(dialog_, &QDialog::finished, dialog_, [this](int result) {
        if (result == QDialog::Accepted) {
            // The selected colour is preferred, with the colour shown as the fallback when no
            // valid selection exists.
            finish(fromQColor(dialog_->selectedColor().isValid() ? dialog_->selectedColor()
                                                                 : dialog_->currentColor()));
        } else {
            finish(std::nullopt);
        }
    });
    dialog_->show();
}

void ColorDialogView::cancelByPerson() {
    if (dialog_) {
        person::key(person::keyReceiver(dialog_, dialog_), rt::ui::key::esc);
    }
}

void ColorDialogView::finish(std::optional<rt::ui::Color> color) {
    Answer chosen;
    chosen.ok = color.has_value();
    // A cancel answers a default Color with ok false.
    chosen.color = color.value_or(rt::ui::Color{});
    answer(std::move(chosen));
}

// --- Printer dialog -------------------------------------------------------------------

PrinterDialogView::~PrinterDialogView() {
    if (!answered()) {
        delete dialog_.data();
    }
}

QWidget* PrinterDialogView::widget() const {
    return dialog_;
}

void PrinterDialogView::open(QWidget* parent) {
    const auto& spec = std::get<rt::ui::PrinterDialogSpec>(request().spec);
    // The printer is held by a shared_ptr because the dialog only points to it.
    printer_ = std::make_shared<QPrinter>();
    if (spec.printer.starts_with('/')) {
        // Printing into a file, as the dialog answered last time (a path, never a queue).
        printer_->setOutputFileName(toQt(spec.printer));
    } else if (!spec.printer.empty()) {
        printer_->setPrinterName(toQt(spec.printer));
    }
    dialog_ = new QPrintDialog(printer_.get(), parent);
    makeAcceleratorsUnique(*dialog_);
    // The lambda's copy of printer_ keeps the printer alive until the dialog is destroyed, even
    // after the view has gone.
    QObject::connect(dialog_, &QObject::destroyed, [keep = printer_] {});
    dialog_->setWindowModality(Qt::NonModal);
    if (!spec.caption.empty()) {
        dialog_->setWindowTitle(toQt(spec.caption));
    }
    QObject::connect(dialog_, &QDialog::finished, dialog_, [this](int result) {
        if (result != QDialog::Accepted) {
            finish(std::nullopt);
            return;
        }
        // A named queue wins; without one the answer is the output file path, which open reads
        // back as a file when it starts with '/'.
        const QString name = printer_->printerName().isEmpty() ? printer_->outputFileName()
                                                               : printer_->printerName();
        finish(fromQt(name));
    });
    dialog_->show();
}

void PrinterDialogView::cancelByPerson() {
    if (dialog_) {
        person::key(person::keyReceiver(dialog_, dialog_), rt::ui::key::esc);
    }
}

void PrinterDialogView::finish(std::optional<std::string> printer) {
    Answer chosen;
    // A cancel answers ok false with an empty text.
    chosen.ok = printer.has_value();
    chosen.text = printer.value_or(std::string{});
    answer(std::move(chosen));
}

} // namespace rt::qt
