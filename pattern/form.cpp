// The form engine's procedure: the request, the tables, the window, the event loop and the
// return.

#include "pattern/form.h"

#include "pattern/config_defaults.h"
#include "pattern/field_binding.h"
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
    const auto& decl = config_.table->declaration();
    int x = 6;
    int y = 6;
    int labelWidth = promptWidth;
    int lowest = 0; // the bottom of the longest column of fields
    for (const auto& f : config_.fields) {
        const std::size_t index = decl.fieldIndex(f.field);
        std::byte* record = config_.table->recordBytes();
        const auto place = std::find_if(config_.places.begin(), config_.places.end(),
                                        [&](const FieldPlace& p) { return p.field == f.field; });
        const bool placed = place != config_.places.end();
        if (placed) {
            x = place->x;
            y = place->y;
            labelWidth = place->promptWidth > 0 ? place->promptWidth : promptWidth;
        }
        if (f.kind == FormFieldKind::Option) {
            // A frame with the caption on its top line and the radios under the caption:
            // side by side in one row when the form places the field, else one under the
            // other. The frame holds every radio.
            const bool across = placed;
            const int count = static_cast<int>(std::max<std::size_t>(1, f.choices.size()));
            const int radioWidth = across ? 40 : std::max(40, f.width);
            const int radiosWidth = across ? count * 44 - 4 : radioWidth;
            const int boxWidth = std::max(labelWidth + f.width, labelWidth + radiosWidth + 2);
            const int boxHeight = optionCaptionHeight + (across ? 12 : rowHeight * count);
            auto& option = w.option(f.prompt).at(x, y, boxWidth, boxHeight);
            option.use(fieldBinding(decl.fields[index], record));
            fieldOfControl_[option.id()] = index;
            int radioX = x + labelWidth - 2;
            int radioY = y + optionCaptionHeight;
            bool first = true;
            for (std::size_t c = 0; c < f.choices.size(); ++c) {
                const std::string& choice = f.choices[c];
                const std::string& text = c < f.choiceTexts.size() ? f.choiceTexts[c] : choice;
                auto& radio = w.radio(text, option.id(), choice)
                                  .at(radioX, radioY, radioWidth, across ? 10 : 12);
                fieldOfControl_[radio.id()] = index;
                if (first) {
                    fieldControls_.push_back(radio.id());
                    first = false;
                }
                if (across) {
                    radioX += 44;
                } else {
                    radioY += rowHeight;
                }
            }
            y += boxHeight + 2;
            lowest = std::max(lowest, y);
            continue;
        }
        if (f.kind == FormFieldKind::Check) {
            auto& check = w.check(f.prompt)
                              .setValues("1", "0")
                              .use(fieldBinding(decl.fields[index], record))
                              .at(x + labelWidth, y, f.width, 12);
            fieldOfControl_[check.id()] = index;
            fieldControls_.push_back(check.id());
            y += rowHeight;
            lowest = std::max(lowest, y);
            continue;
        }
        w.prompt(f.prompt).at(x, y + 2, labelWidth - 4, 10);
        const int height = placed && place->height > 0 ? place->height : 12;
        auto& entry = f.kind == FormFieldKind::Text       ? w.text()
                      : f.kind == FormFieldKind::DropList ? w.dropList()
                                                          : w.entry(f.picture);
        if (f.kind == FormFieldKind::DropList) {
            std::string items;
            for (const auto& choice : f.choices) {
                items += (items.empty() ? "" : "|") + choice;
            }
            entry.setFrom(items);
        }
        // A one-line entry takes a name, a place, an address or a code: the blanks typed
        // around it are no part of it (" Horvat" is the donor "Horvat").
        const TypedBlanks blanks = f.kind == FormFieldKind::Text || config_.keepsTypedBlanks
                                       ? TypedBlanks::Kept
                                       : TypedBlanks::Dropped;
        entry.setPicture(f.picture)
            .at(x + labelWidth - 2, y, f.width, height)
            .use(fieldBinding(decl.fields[index], record, blanks))
            .setSkip(f.skip)
            .setDateBound(f.dates);
        fieldOfControl_[entry.id()] = index;
        fieldControls_.push_back(entry.id());
        y += std::max(rowHeight, height + 4);
        lowest = std::max(lowest, y);
    }
    const int buttonsY = std::max(lowest + 6, config_.windowRect.height - 20);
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
