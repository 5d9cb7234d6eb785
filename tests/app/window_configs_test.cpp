// What holds for every form and list window that the program builds on the engines, checked
// over the configurations of all of them (app/vomar_config_catalog.cpp): each radio value and
// each drop-list choice can be stored in the field it is bound to and read back as it is (a
// value longer than a one-character field never shows as chosen), each group of radios has as
// many texts as values, and each list column shows a field of its table. The list itself is
// held to the sources: every configuration that a header offers is in it.

#include "pattern/config_catalog.h"
#include "pattern/field_binding.h"
#include "runtime/data/table.h"
#include "tests/app/program_sources.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>

namespace {

// The functions that headers of the program declare as making a form or list configuration.
std::set<std::string> declaredConfigurations() {
    static const std::regex declared(R"re(pattern::(?:Form|Browse)Config\s+(\w+)\s*\()re");
    std::set<std::string> names;
    for (const auto& [path, source] :
         apptest::programSources({"shell", "registers", "donations", "correspondence", "reports"},
                                 apptest::SourceKinds::HeadersOnly)) {
        for (std::sregex_iterator m(source.begin(), source.end(), declared), e; m != e; ++m) {
            names.insert((*m)[1].str());
        }
    }
    return names;
}

bool hasField(const rt::data::TableBase& table, const std::string& name) {
    const auto& fields = table.declaration().fields;
    return std::any_of(fields.begin(), fields.end(),
                       [&](const rt::data::FieldDeclaration& f) { return f.name == name; });
}

// The value as the field holds it once a control has stored it there.
std::string storedAs(rt::data::TableBase& table, const std::string& field,
                     const std::string& value) {
    const auto& decl = table.declaration();
    rt::ui::Binding binding =
        pattern::fieldBinding(decl.fields[decl.fieldIndex(field)], table.recordBytes());
    const std::string before = binding.raw();
    binding.assignRaw(value);
    const std::string stored = binding.raw();
    binding.assignRaw(before);
    return stored;
}

TEST(WindowConfigurations, EveryConfigurationOfTheSourcesIsCataloged) {
    const std::string catalog = apptest::sourceText("app/vomar_config_catalog.cpp");
    const auto declared = declaredConfigurations();
    EXPECT_GE(declared.size(), 30u) << "the sources were not found";
    for (const auto& name : declared) {
        EXPECT_NE(catalog.find("::" + name), std::string::npos)
            << name << " is not in app/vomar_config_catalog.cpp";
    }
    EXPECT_FALSE(pattern::catalogedForms().empty());
    EXPECT_FALSE(pattern::catalogedLists().empty());
}

TEST(WindowConfigurations, EveryChoiceFitsItsFieldAndHasItsText) {
    int choices = 0;
    for (const auto& cataloged : pattern::catalogedForms()) {
        const pattern::FormConfig config = cataloged.make();
        ASSERT_NE(config.table, nullptr) << cataloged.window;
        for (const auto& f : config.fields) {
            const bool option = f.kind == pattern::FormFieldKind::Option;
            if (!option && f.kind != pattern::FormFieldKind::DropList) {
                continue;
            }
            const std::string where = cataloged.window + " " + f.field;
            ASSERT_TRUE(hasField(*config.table, f.field)) << where << " is no field of the table";
            EXPECT_FALSE(f.choices.empty()) << where << " offers nothing";
            if (option && !f.choiceTexts.empty()) {
                EXPECT_EQ(f.choiceTexts.size(), f.choices.size())
                    << where << ": texts and values differ in number";
            }
            for (const auto& choice : f.choices) {
                EXPECT_EQ(storedAs(*config.table, f.field, choice), choice)
                    << where << ": the value \"" << choice << "\" does not fit the field";
                ++choices;
            }
        }
    }
    EXPECT_GT(choices, 10) << "no choices were checked";
}

TEST(WindowConfigurations, EveryListColumnShowsAFieldOfItsTable) {
    for (const auto& cataloged : pattern::catalogedLists()) {
        const pattern::BrowseConfig config = cataloged.make();
        ASSERT_NE(config.table, nullptr) << cataloged.window;
        EXPECT_FALSE(config.orders.empty()) << cataloged.window << " has no order";
        for (const auto& column : config.columns) {
            EXPECT_TRUE(hasField(*config.table, column.field))
                << cataloged.window << ": the column \"" << column.header << "\" shows "
                << column.field << ", no field of its table";
        }
        for (const auto& order : config.orders) {
            if (!order.locatorField.empty()) {
                EXPECT_TRUE(hasField(*config.table, order.locatorField))
                    << cataloged.window << ": the locator of \"" << order.tab << "\"";
            }
        }
    }
}

} // namespace
