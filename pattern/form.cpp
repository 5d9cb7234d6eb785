// The form engine's procedure: the request, the tables, the window, the event loop and the
// return.

#include "pattern/form.h"

#include "pattern/config_defaults.h"
#include "pattern/field_binding.h"
#include "pattern/lookup_button_order.h"
#include "pattern/requests.h"
#include "pattern/window_places.h"
#include "pattern/window_tables.h"
#include "runtime/core/thread.h"
#include "runtime/data/field_access.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message_box.h"
#include "services/desktop/enter_by_tab.h"
#include "services/messages/standard_warning.h"

#include <algorithm>
#include <utility>

namespace pattern {

namespace {

using rt::ui::EventKind;
namespace key = rt::ui::key;

constexpr int ditto = key::ctrl + 'H';

constexpr int promptWidth = 86;
constexpr int rowHeight = 16;
// The top line of an option's frame, where its caption stands above the radios.
constexpr int optionCaptionHeight = 8;

// The fields of a form's window, one under the other or where the form places them; it notes
// which controls show which field of the declaration.
class FieldLayout {
public:
    FieldLayout(rt::ui::Window& window, const FormConfig& config,
                std::map<int, std::size_t>& fieldOfControl, std::vector<int>& fieldControls)
        : w_(window), config_(config), decl_(config.table->declaration()),
          fieldOfControl_(fieldOfControl), fieldControls_(fieldControls) {}

    void add(const FormField& f) {
        const std::size_t index = decl_.fieldIndex(f.field);
        const auto place = std::find_if(config_.places.begin(), config_.places.end(),
                                        [&](const FieldPlace& p) { return p.field == f.field; });
        const bool placed = place != config_.places.end();
        if (placed) {
            x_ = place->x;
            y_ = place->y;
            labelWidth_ = place->promptWidth > 0 ? place->promptWidth : promptWidth;
        }
        if (f.kind == FormFieldKind::Option) {
            addOption(f, index, placed);
        } else if (f.kind == FormFieldKind::Check) {
            addCheck(f, index);
        } else {
            addEntry(f, index, placed ? place->height : 0);
        }
        lowest_ = std::max(lowest_, y_);
    }

    // The bottom of the longest column of fields.
    int lowest() const { return lowest_; }

private:
    std::byte* record() const { return config_.table->recordBytes(); }

    void show(const rt::ui::Control& control, std::size_t index, bool first) {
        fieldOfControl_[control.id()] = index;
        if (first) {
            fieldControls_.push_back(control.id());
        }
    }

    // A frame with the caption on its top line and the radios under the caption: side by side
    // in one row when the form places the field, else one under the other. The frame holds
    // every radio.
    void addOption(const FormField& f, std::size_t index, bool across) {
        const int count = static_cast<int>(std::max<std::size_t>(1, f.choices.size()));
        const int radioWidth = across ? 40 : std::max(40, f.width);
        const int radiosWidth = across ? count * 44 - 4 : radioWidth;
        const int boxWidth = std::max(labelWidth_ + f.width, labelWidth_ + radiosWidth + 2);
        const int boxHeight = optionCaptionHeight + (across ? 12 : rowHeight * count);
        auto& option = w_.option(f.prompt).at(x_, y_, boxWidth, boxHeight);
        option.use(fieldBinding(decl_.fields[index], record()));
        show(option, index, false);
        const int stepX = across ? 44 : 0;
        const int stepY = across ? 0 : rowHeight;
        for (std::size_t c = 0; c < f.choices.size(); ++c) {
            const std::string& choice = f.choices[c];
            const std::string& text = c < f.choiceTexts.size() ? f.choiceTexts[c] : choice;
            const int step = static_cast<int>(c);
            auto& radio =
                w_.radio(text, option.id(), choice)
                    .at(x_ + labelWidth_ - 2 + step * stepX,
                        y_ + optionCaptionHeight + step * stepY, radioWidth, across ? 10 : 12);
            show(radio, index, c == 0);
        }
        y_ += boxHeight + 2;
    }

    void addCheck(const FormField& f, std::size_t index) {
        auto& check = w_.check(f.prompt)
                          .setValues("1", "0")
                          .use(fieldBinding(decl_.fields[index], record()))
                          .at(x_ + labelWidth_, y_, f.width, 12);
        show(check, index, true);
        y_ += rowHeight;
    }

    // An entry, a multi-line text or a drop list with its prompt; `placedHeight` is the height
    // the form gives it, 0 for one line.
    void addEntry(const FormField& f, std::size_t index, int placedHeight) {
        w_.prompt(f.prompt).at(x_, y_ + 2, labelWidth_ - 4, 10);
        const int height = placedHeight > 0 ? placedHeight : 12;
        auto& entry = newEntry(f);
        // A one-line entry takes a name, a place, an address or a code: the blanks typed
        // around it are no part of it (" Horvat" is the donor "Horvat").
        const TypedBlanks blanks = f.kind == FormFieldKind::Text || config_.keepsTypedBlanks
                                       ? TypedBlanks::Kept
                                       : TypedBlanks::Dropped;
        entry.setPicture(f.picture)
            .at(x_ + labelWidth_ - 2, y_, f.width, height)
            .use(fieldBinding(decl_.fields[index], record(), blanks))
            .setSkip(f.skip)
            .setDateBound(f.dates);
        show(entry, index, true);
        y_ += std::max(rowHeight, height + 4);
    }

    rt::ui::Control& newEntry(const FormField& f) {
        if (f.kind == FormFieldKind::Text) {
            return w_.text();
        }
        if (f.kind != FormFieldKind::DropList) {
            return w_.entry(f.picture);
        }
        std::string items;
        for (const auto& choice : f.choices) {
            items += (items.empty() ? "" : "|") + choice;
        }
        return w_.dropList().setFrom(items);
    }

    rt::ui::Window& w_;
    const FormConfig& config_;
    const rt::data::TableDeclaration& decl_;
    std::map<int, std::size_t>& fieldOfControl_;
    std::vector<int>& fieldControls_;
    int x_ = 6;
    int y_ = 6;
    int labelWidth_ = promptWidth;
    int lowest_ = 0;
};

} // namespace

Form::Form(FormConfig config) : config_(std::move(config)) {
    completeFormConfig(config_);
}

Form::~Form() = default;

RecordImage& Form::history() {
    // One ditto record per form and thread, kept from one call of the form to the next.
    thread_local std::map<std::string, RecordImage> histories;
    auto& image = histories[config_.name];
    if (image.empty()) {
        image = blankImage(*config_.table);
    }
    return image;
}

int Form::controlOf(std::string_view field) const {
    const auto& decl = config_.table->declaration();
    const auto index = decl.findField(field);
    if (!index) {
        return 0;
    }
    for (const auto& [control, f] : fieldOfControl_) {
        if (f == *index) {
            return control;
        }
    }
    return 0;
}

void Form::selectFirstField() {
    if (window_ && !fieldControls_.empty()) {
        window_->select(fieldControls_.front());
    }
}

void Form::run() {
    takeRequest();
    openTables(*config_.table, config_.create, config_.otherTables);
    config_.integrity.snapshot();
    saved_ = takeImage(*config_.table);
    if (localRequest_ == insertRecord && !primeFields()) {
        finish();
        return;
    }
    if (localRequest_ == insertRecord && config_.primed) {
        config_.primed(*this);
        saved_ = takeImage(*config_.table);
    }
    if (localRequest_ == deleteRecord) {
        deleteRow();
        finish();
        return;
    }
    buildWindow();
    openWindow(config_.enterByTab);
    for (const auto& [control, field] : fieldOfControl_) {
        window_->control(control).alert(ditto);
        if (config_.keypadDecimalPoint) {
            window_->control(control).alert(key::decimal);
        }
    }
    // ACTIONMESSAGE
    window_->setCaption(localRequest_ == viewRecord     ? "Pregled"
                        : localRequest_ == insertRecord ? "Unos"
                                                        : "Promjena");
    runLoop(nullptr, [this](const rt::ui::Event& e) {
        if (!config_.takeEvent || !config_.takeEvent(*this, e)) {
            handle(e);
        }
    });
    finish();
}

void Form::deleteRow() {
    if (STANDARDWARNING(32) != rt::ui::button::ok) {
        return;
    }
    while (true) {
        std::int32_t result = 1;
        {
            const rt::ui::WaitCursor wait;
            result = config_.integrity.remove();
        }
        if (result == 0) {
            localResponse_ = requestCompleted;
            return;
        }
        if (STANDARDWARNING(18) != rt::ui::button::yes) {
            return;
        }
    }
}

void Form::buildWindow() {
    rt::ui::Rect rect = config_.windowRect;
    if (const auto place = config_.keepsPlace ? lastPlace(config_.name) : std::nullopt) {
        rect.x = place->x;
        rect.y = place->y;
    }
    window_ = std::make_unique<rt::ui::Window>(config_.caption, rect);
    rt::ui::Window& w = *window_;
    if (config_.addLeadingControls) {
        config_.addLeadingControls(*this, w);
    }
    FieldLayout layout(w, config_, fieldOfControl_, fieldControls_);
    for (const auto& f : config_.fields) {
        layout.add(f);
    }
    const int buttonsY = std::max(layout.lowest() + 6, config_.windowRect.height - 20);
    // The window grows to hold the buttons under its longest column of fields.
    if (buttonsY + 20 > rect.height) {
        w.setRect({rect.x, rect.y, rect.width, buttonsY + 20});
    }
    saveId_ = w.button(config_.saveText, "?OK")
                  .at(config_.windowRect.width - 116, buttonsY, 54, 14)
                  .setStatusText("Potvrda podataka")
                  .setTip("Upisuje podatke i zatvara prozor")
                  .id();
    cancelId_ = w.button("&Odustani", "?Cancel")
                    .at(config_.windowRect.width - 60, buttonsY, 54, 14)
                    .setStatusText("Odustajanje od unosa")
                    .setTip("Odustaje od upisa")
                    .id();
    if (config_.addControls) {
        config_.addControls(*this, w);
    }
    placeLookupButtonsAfterTheirEntries(w);
    w.setProportional(true);
}

void Form::handle(const rt::ui::Event& e) {
    switch (e.kind) {
    case EventKind::OpenWindow:
        if (config_.lookupRelated) {
            config_.lookupRelated(*this);
        }
        window_->display();
        selectFirstField();
        return;
    case EventKind::Sized:
        if (config_.keepsPlace) {
            rememberPlace(config_.name, e.rect);
        }
        [[fallthrough]];
    case EventKind::GainFocus:
        if (config_.lookupRelated) {
            config_.lookupRelated(*this);
        }
        window_->display();
        return;
    case EventKind::Rejected:
        // The refused text stays as typed, to be mended; the field keeps its value until
        // the text is taken, and the save tells it again.
        rt::ui::beep(rt::ui::sound::error);
        window_->select(e.control);
        return;
    case EventKind::CloseWindow:
        if (!closingWindow()) {
            window_->cycle();
        }
        return;
    case EventKind::AlertKey:
        if (e.key == ditto && localRequest_ != viewRecord && fieldOfControl_.contains(e.control)) {
            historyField(e.control);
        } else if (e.key == key::decimal && fieldOfControl_.contains(e.control)) {
            window_->pressKey(0, '.');
        }
        return;
    case EventKind::Accepted:
        if (e.control == saveId_) {
            save();
        } else if (e.control == cancelId_) {
            localResponse_ = requestCancelled;
            window_->post(EventKind::CloseWindow);
        } else if (config_.lookupRelated) {
            config_.lookupRelated(*this);
            window_->display();
        }
        return;
    default:
        return;
    }
}

void Form::finishWith(int response) {
    localResponse_ = response;
    if (window_) {
        window_->close();
    }
}

void Form::finish() {
    if (localRequest_ == insertRecord && localResponse_ != requestCompleted) {
        cancelAutoIncrement();
    }
    finishProcedure();
}

// ---- CLOSINGWINDOW and HISTORYFIELD ------------------------------------------------------------

bool Form::closingWindow() {
    if (localResponse_ == requestCompleted) {
        return true;
    }
    if ((localRequest_ == insertRecord || localRequest_ == changeRecord) &&
        !sameRecord(*config_.table, saved_)) {
        if (STANDARDWARNING(23) != rt::ui::button::yes) {
            selectFirstField(); // UPDATE::RELOOP
            return false;
        }
    }
    return true;
}

void Form::historyField(int control) {
    const auto& decl = config_.table->declaration();
    rt::data::copyField(decl.fields[fieldOfControl_.at(control)], history().data(),
                        config_.table->recordBytes());
    window_->display();
}

} // namespace pattern
