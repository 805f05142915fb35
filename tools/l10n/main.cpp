// pimo-l10n: checks and dumps the localization table.
//   pimo-l10n check FILE [--required KEYS]   report faults; exit 1 if there are any
//   pimo-l10n dump FILE                      the parsed rows as JSON lines
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/CSVDatas_Localization.h"
#include "content/CsvReader.h"
#include "engine/core/Utf8.h"

namespace {

constexpr const char* defaultRequiredKeys = "tools/l10n-required-keys.txt";
// Check uses a value's position in its record as the index here, so the order must stay that of
// the file's columns.
constexpr const char* columnNames[] = {"key", "Korean", "English", "Indonesian"};

// Null for anything that is not a readable file (a folder, no permission, a read error).
std::optional<std::string> ReadFile(const std::string& path) {
    std::error_code error;
    // With the error code a missing file gives false here instead of an exception.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad() || text.fail()) return std::nullopt;
    return text.str();
}

std::optional<std::vector<std::string>> ReadKeyList(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::vector<std::string> keys;
    for (std::string line; std::getline(in, line);) {
        // A list saved with Windows line ends would otherwise keep the '\r' in each key, and none
        // would match the table.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) keys.push_back(line);
    }
    return keys;
}

// Goes on after a fault, so one run shows them all, and returns the program's exit code.
int Check(const std::string& file, const std::string& text, const std::vector<std::string>& requiredKeys) {
    int problems = 0;
    auto report = [&](int line, const std::string& message) {
        std::cout << file << ":" << line << ": " << message << "\n";
        ++problems;
    };

    std::vector<CsvReader::Record> records = CsvReader::Read(text);
    std::map<std::string, int> firstLineOfKey;
    // Record 0 is the header row, so it is not checked.
    for (std::size_t i = 1; i < records.size(); ++i) {
        const CsvReader::Record& record = records[i];
        const std::vector<std::string>& values = record.values;
        if (values.size() < 4) {
            report(record.line, "record has " + std::to_string(values.size()) +
                                    " of the 4 values key, Korean, "
                                    "English, Indonesian");
            // The key of a short record is not noted, so if it is required it is also reported as
            // missing.
            continue;
        }
        for (int column = 0; column < 4; ++column) {
            // Keys are repaired before printing because the key may itself be the cell that is not
            // UTF-8.
            if (values[column].empty())
                report(record.line, std::string("empty ") + columnNames[column] + " cell for key \"" +
                                        Utf8::Repaired(values[0]) + "\"");
            else if (!Utf8::IsValid(values[column]))
                report(record.line, std::string(columnNames[column]) + " cell for key \"" + Utf8::Repaired(values[0]) +
                                        "\" is not valid UTF-8");
        }
        if (values[0].empty()) continue;
        auto [first, isNew] = firstLineOfKey.emplace(values[0], record.line);
        if (!isNew)
            report(record.line, "duplicate key \"" + Utf8::Repaired(values[0]) + "\", first on line " +
                                    std::to_string(first->second));
    }
    // Waits until all records are read, since a key may stand anywhere. A missing key has no line
    // to name, so this prints and counts without `report`.
    for (const std::string& key : requiredKeys)
        if (!firstLineOfKey.contains(key)) {
            std::cout << file << ": required key \"" << key << "\" is missing\n";
            ++problems;
        }

    if (problems > 0) {
        std::cout << file << ": " << problems << " problem(s)\n";
        return 1;
    }
    // The header is not counted. Without the test for no records, 0 - 1 would wrap around to a
    // huge unsigned number.
    std::cout << file << ": OK, " << (records.empty() ? 0 : records.size() - 1) << " rows\n";
    return 0;
}

// Reads through the CSVDatas_Localization loader, not CsvReader directly as Check does, so it
// shows the rows that loader makes.
int Dump(const std::string& text) {
    CSVDatas_Localization::Load(text);
    for (const auto& row : CSVDatas_Localization::GetRowList()) {
        // nlohmann::json sorts an object's members by name, so each line has English, Indonesian,
        // Korean and then key, whatever the order here.
        nlohmann::json line = {
            {"key", row->key}, {"Korean", row->Korean}, {"English", row->English}, {"Indonesian", row->Indonesian}};
        // A cell that is not UTF-8 is shown with replacement characters rather than stopping the dump.
        std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    }
    return 0;
}

int Usage() {
    std::cerr << "usage: pimo-l10n check FILE [--required KEYS]\n"
                 "       pimo-l10n dump FILE\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return Usage();
    const std::string& command = args[0];
    const std::string& file = args[1];

    std::string requiredPath = defaultRequiredKeys;
    // --required is accepted only for check and only in this place; any other extra argument leads
    // to the usage text.
    if (command == "check" && args.size() == 4 && args[2] == "--required")
        requiredPath = args[3];
    else if (args.size() != 2)
        return Usage();
    if (command != "check" && command != "dump") return Usage();

    std::optional<std::string> text = ReadFile(file);
    if (!text) {
        std::cerr << "pimo-l10n: cannot read " << file << " (not a readable file)\n";
        // 2 means the check could not be made, unlike the 1 Check returns for faults in the table.
        return 2;
    }
    // Comes before the key list is read, so a dump works without that file.
    if (command == "dump") return Dump(*text);

    std::optional<std::vector<std::string>> requiredKeys = ReadKeyList(requiredPath);
    if (!requiredKeys) {
        std::cerr << "pimo-l10n: cannot read the required keys list " << requiredPath
                  << " (run from the repository root or pass --required FILE)\n";
        return 2;
    }
    return Check(file, *text, *requiredKeys);
}
