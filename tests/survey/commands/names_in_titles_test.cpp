// A table the program draws titles itself in correct Portuguese around the names it quotes, and
// every such name is drawn as the user wrote it: a levelling book, a GNSS file and a field book
// named with words the accent rule would change ("nivel", "estacao", "area") keep them bare.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "support/temp_folder.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"

namespace kztest {
namespace {

class NamesInTitles : public SurveySession {
protected:
    // The texts of the drawing that begin with `head`.
    std::vector<std::string> textsOpening(const std::string& head) const {
        std::vector<std::string> out;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.type == kz::EntText && e.text.rfind(head, 0) == 0) out.push_back(e.text);
        return out;
    }
    TempFolder dir;
};

TEST_F(NamesInTitles, AFileNamedWithWordsIsDrawnAsTheUserNamedIt) {
    const struct {
        const char* command;
        const char* file;
        const char* text;
        std::vector<std::string> answers; // after the file
        const char* head;                 // of the title, as drawn
        const char* title;
    } cases[] = {
        {"NIVGEOMETRICO", "nivel.csv", "5;1.500;;;0\n7;;0.300;;60\n", {"700", ""}, "NIVELAMENTO GEOM",
         "NIVELAMENTO GEOMÉTRICO - nivel"},
        {"IMPGNSS", "estacao.csv", "Nome;Latitude;Longitude;h\n1;-22,9;-47,06;650\n2;-22,901;-47,061;651\n", {},
         "PONTOS GNSS", "PONTOS GNSS - estacao"},
        {"CADERNETA", "area.csv",
         "PC;E1;1000;1000\nAZ;E1;E0;0.0000\nE1;E0;0.0000;90.0000;50;1,5;1,5;;R\n"
         "E1;E2;180.0000;90.0000;100;1,5;1,5;;V\nE2;E1;0.0000;90.0000;100;1,5;1,5;;R\n"
         "E2;E3;180.0000;90.0000;100;1,5;1,5;;V\n",
         {"", "S"}, "POLIGONAL - ", "POLIGONAL - area"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        line(c.command);
        line(writeFile(dir, c.file, c.text));
        for (const std::string& a : c.answers)
            if (running()) line(a);
        ASSERT_FALSE(running()) << prompt();
        EXPECT_EQ(textsOpening(c.head), std::vector<std::string>{c.title});
    }
}

} // namespace
} // namespace kztest
