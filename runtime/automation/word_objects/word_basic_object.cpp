/*
 * Only Insert is accepted: it types its first argument at the active document's selection through
 * a temporary SelectionObject, replacing any selected text.
 */
#include "runtime/automation/word_objects/word_basic_object.h"

#include "runtime/automation/word_objects/selection_object.h"

namespace rt::automation::word {

Value WordBasicObject::get(const std::string& name, const Args& args) {
    if (name != "insert") {
        notSupported("WordBasic." + name);
    }
    SelectionObject(state_, state_->requireDocument()).type(textArg(args, 0));
    return Value(true);
}

} // namespace rt::automation::word
