#include "pattern/config_catalog.h"

#include <utility>

namespace pattern {

namespace {

std::vector<CatalogedForm>& forms() {
    static std::vector<CatalogedForm> all;
    return all;
}

std::vector<CatalogedList>& lists() {
    static std::vector<CatalogedList> all;
    return all;
}

} // namespace

void catalogForm(std::string window, std::function<FormConfig()> make) {
    forms().push_back({std::move(window), std::move(make)});
}

void catalogList(std::string window, std::function<BrowseConfig()> make) {
    lists().push_back({std::move(window), std::move(make)});
}

const std::vector<CatalogedForm>& catalogedForms() {
    return forms();
}

const std::vector<CatalogedList>& catalogedLists() {
    return lists();
}

} // namespace pattern
