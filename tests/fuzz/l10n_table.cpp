// The localization table: CSV records, the table load and its lookups.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/CSVDatas_Localization.h"
#include "content/CsvReader.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Log::SetEcho(false);
    Log::Clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const CsvReader::Record& record : CsvReader::Read(text))
        if (record.values.size() > CsvReader::maxValues) std::abort();

    CSVDatas_Localization::Load(text);
    for (const auto& row : CSVDatas_Localization::GetRowList()) {
        // Whatever the file holds, the texts the game shows are valid UTF-8.
        for (const std::string* cell : {&row->key, &row->Korean, &row->English, &row->Indonesian})
            if (!Utf8::IsValid(*cell)) std::abort();
        if (!CSVDatas_Localization::Find_key(row->key)) std::abort();
    }
    return 0;
}
