/*
 * Feeds a table of locale strings to DeviceLanguageCodes::FromLocale and expects one fixed number
 * for each row.
 */
#include "engine/app/DeviceLanguageCodes.h"

#include <gtest/gtest.h>

namespace {

// Case, separator, encoding and modifier do not change the result. For Chinese the script outranks
// the region: zh-Hant-CN gives 41, zh_Hans_HK gives 40. The language part must match whole, so
// "english" gives 42, not the 10 of "en".
TEST(DeviceLanguageCodes, MapsSystemLocales) {
    const struct {
        const char* locale;
        int32_t code;
    } cases[] = {
        {"ko_KR.UTF-8", 23}, {"ko", 23},          {"KO_kr", 23},
        {"en_US.UTF-8", 10}, {"en_GB", 10},       {"id_ID.UTF-8", 20},
        {"in_ID", 20},       {"ja_JP.eucJP", 22}, {"de_DE@euro", 15},
        {"fr-CA", 14},       {"pt_BR", 28},       {"nb_NO", 26},
        {"nn", 26},          {"sr_RS@latin", 31}, {"hr_HR", 31},
        {"he_IL", 17},       {"iw_IL", 17},       {"af_ZA", 0},
        {"vi_VN", 39},       {"uk_UA", 38},       {"zh_CN.GB18030", 40},
        {"zh_SG", 40},       {"zh_TW.UTF-8", 41}, {"zh_HK", 41},
        {"zh-Hans", 40},     {"zh-Hant-CN", 41},  {"zh_Hans_HK", 40},
        {"zh", 6},           {"zh_US", 6},        {"C", 42},
        {"POSIX", 42},       {"C.UTF-8", 42},     {"", 42},
        {"xx_YY", 42},       {"fil_PH", 42},      {"english", 42},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceLanguageCodes::FromLocale(c.locale), c.code) << c.locale;
}

}  // namespace
