/*
 * Pins the survey class list by position, so reordering it fails just as a changed name or limit
 * does.
 */
#include "core/survey/traverse/survey_classes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SurveyClasses, TheFiveClassesStrictestFirst) {
    const auto& classes = kz::surveyClasses();
    ASSERT_EQ(classes.size(), 5u);
    const struct {
        const char* name;
        // Strictness runs opposite ways: from first to last the angular limit rises from 6 to 60
        // while the linear figure falls from 50000 to 2000.
        double angular, linear;
    } expected[] = {
        {"IP (apoio - alta precisao)", 6, 50000},
        {"IIP (apoio - precisao)", 15, 20000},
        {"IIIP (levantamento)", 20, 10000},
        {"IVP (cadastro / detalhes)", 40, 5000},
        {"VP (expedito)", 60, 2000},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(std::string(classes[i].name), expected[i].name);
        EXPECT_EQ(classes[i].angularSeconds, expected[i].angular);
        EXPECT_EQ(classes[i].linearRatio, expected[i].linear);
    }
    EXPECT_EQ(&kz::surveyClasses(), &classes); // one list
    // Keeps the characters before the first blank.
    const std::string shortName(classes[3].name, std::string(classes[3].name).find(' '));
    EXPECT_EQ(shortName, "IVP");
}

} // namespace
