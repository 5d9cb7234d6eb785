#pragma once

// The configurations of the program's form and list windows, each under the name of its
// window, so that what must hold for every window can be checked over all of them (an
// option's values fit its field, each value has its text). The program makes them known
// where it makes its windows known (app/vomar_config_catalog.cpp):
//
//     catalogForm("UNOSDAVATELJI", registers::donorForm);

#include "pattern/browse_config.h"
#include "pattern/form_config.h"

#include <functional>
#include <string>
#include <vector>

namespace pattern {

struct CatalogedForm {
    std::string window; // "UNOSDAVATELJI"
    std::function<FormConfig()> make;
};

struct CatalogedList {
    std::string window; // "DAVATELJI"
    std::function<BrowseConfig()> make;
};

void catalogForm(std::string window, std::function<FormConfig()> make);
void catalogList(std::string window, std::function<BrowseConfig()> make);

// In the order they were made known.
const std::vector<CatalogedForm>& catalogedForms();
const std::vector<CatalogedList>& catalogedLists();

} // namespace pattern
