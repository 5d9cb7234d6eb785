#include "services/desktop/word_pad.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/thread.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace shell {

namespace {

using namespace rt::ui;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

bool readFile(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    out.close();
    return static_cast<bool>(out);
}

} // namespace

std::string withCrLf(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            result += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if (c == '\n') {
            result += "\r\n";
        } else {
            result += c;
        }
    }
    return result;
}

void wordPad(const std::string& path) {
    std::string contents;
    readFile(path, contents);
    contents = withCrLf(contents);

    const std::string name = std::filesystem::path(path).filename().string();
    Window w(name + cp(" - Uređivač teksta"), {0, 0, 360, 240}, WindowKind::MdiChild);
    w.setResizable(true);
    w.setProportional(true);
    w.text("?TEKST")
        .at(4, 4, 352, 208)
        .use(rt::ui::bind(contents, "TEKST"))
        .setFont({"Courier New", 10, {}, 0});
    auto& save = w.button("Spremi").at(232, 218, 60, 14);
    auto& close = w.button("Zatvori").at(296, 218, 60, 14);
    w.open();
    while (auto event = w.nextEvent()) {
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        if (event->control == save.id()) {
            w.update();
            if (!writeFile(path, withCrLf(contents))) {
                message(cp("Datoteka ") + path + cp(" se ne može zapisati."), "Spremi",
                        Icon::Exclamation);
            }
        } else if (event->control == close.id()) {
            break;
        }
    }
}

void startWordPad(std::string path) {
    rt::startThread([file = std::move(path)] { wordPad(file); }, 25000);
}

} // namespace shell
