#pragma once
// Index: Lang (the chosen language: German source texts, English from localization/en.json, the
// texts of the loaded content records swapped in place).
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace eld {

// German is the source language of every text in the program and its data; English comes from one
// table that maps each German text to its English text. A process-wide set of static operations.
class Lang {
public:
    // In the order of the settings screen's language buttons.
    static constexpr std::array<const char*, 2> LANGS = {"de", "en"};
    static constexpr const char* TABLE_FILE = "localization/en.json";
    // The data folder whose records' texts are swapped.
    static constexpr const char* DATA_FOLDER = "data";

    // The stored language when it is "de" or "en"; else "de" on a German device, "en" on any other.
    static std::string current();
    // Stores code as the chosen language and applies it.
    static void set_lang(const std::string& code);
    // Applies the current choice (the start screen and the round set-up call it on entry).
    static void setup();
    // Switches the language for this run without storing it.
    static void use(const std::string& code);
    // The active language ("" before the first `use`).
    static const std::string& active();
    // The translation of a text: its English text while English is active and the table has it.
    static std::string t(std::string_view text);

    // The device language as the platform reports it ("de", "en", …; "" unknown); the module sets it
    // at start, and until then it counts as German.
    static void set_device_language(std::string code);

    // What loading the table skipped, one reason per entry (bad entries are logged too).
    static const std::vector<std::string>& table_problems();
    // How many pairs the table holds once loaded.
    static size_t table_size();

    // Back to the source language with nothing remembered and the table unloaded (tests).
    static void reset();
};

}  // namespace eld
