#pragma once

// Search and replace in the text of the selection or of a range.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/word_objects/span.h"

#include <cstddef>
#include <memory>
#include <string>

namespace rt::automation::word {

class FindObject : public Dispatch {
public:
    // The find of the selection (a hit selects the text) or of a range (a hit moves nothing).
    FindObject(Span span, FindSettings* settings) : span_(std::move(span)), shared_(settings) {
        if (shared_ == nullptr) {
            local_ = std::make_unique<FindSettings>();
        }
    }
    std::string_view typeName() const override { return "Find"; }

    Value get(const std::string& name, const Args& args) override;

    void set(const std::string& name, const Args&, const Value& value) override;

private:
    Span span_;
    FindSettings* shared_ = nullptr;
    std::unique_ptr<FindSettings> local_;

    FindSettings& settings() { return shared_ != nullptr ? *shared_ : *local_; }

    // Execute(FindText, MatchCase, MatchWholeWord, MatchWildcards, MatchSoundsLike,
    //         MatchAllWordForms, Forward, Wrap, Format, ReplaceWith, Replace).
    bool execute(const Args& args);

    bool replaceAll(Story& story, std::int64_t offset, const std::string& text,
                    const std::string& replacement);
};

} // namespace rt::automation::word
