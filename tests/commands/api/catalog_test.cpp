/*
 * Checks the command catalog, the resolution of what a user types to a command name, and the
 * factories that build a command from that name. A typed word is looked up among the user's
 * aliases first and then among the catalog's names and aliases; text found in neither comes back
 * unchanged. User aliases and the test factory are process-wide, so the fixture resets that state
 * around every test.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/commands/api/command_catalog.h"
#include "core/commands/api/make_command.h"
#include "core/host/process_state.h"

namespace {

class Catalog : public ::testing::Test {
protected:
    void SetUp() override { kz::resetProcessState(); }
    void TearDown() override { kz::resetProcessState(); }
};

TEST_F(Catalog, RowsAreCompleteAndReachableByName) {
    std::vector<kz::CommandInfo> rows = kz::commandCatalog();
    // An exact count, so adding or removing a command means updating it here.
    ASSERT_EQ(rows.size(), 278u);
    EXPECT_EQ(rows.front().name, "LINHA");
    EXPECT_EQ(rows.front().aliases, "L LINE");
    EXPECT_EQ(rows.front().description, "Linhas encadeadas");
    EXPECT_EQ(rows.back().name, "AJUDA");
    EXPECT_EQ(rows.back().aliases, "? HELP");
    EXPECT_EQ(rows.back().description, "Esta lista");

    std::set<std::string> seen;
    for (const kz::CommandInfo& row : rows) {
        EXPECT_TRUE(seen.insert(row.name).second) << row.name;
        // A row whose name is also an alias of an earlier row would resolve to that row and could
        // never be reached by its own name.
        EXPECT_EQ(kz::resolveAlias(row.name), row.name) << "no earlier row hides " << row.name;
        EXPECT_FALSE(row.description.empty()) << row.name;
        // Read as unsigned char because a plain char may be signed: an accented byte would then be
        // negative and pass the test for ASCII.
        for (unsigned char c : row.description) EXPECT_LT(c, 128) << row.name;
        // Aliases are one string separated by single blanks, so a double, leading or trailing
        // blank would leave an empty alias when split.
        EXPECT_EQ(row.aliases.find("  "), std::string::npos) << row.name;
        EXPECT_TRUE(row.aliases.empty() || (row.aliases.front() != ' ' && row.aliases.back() != ' ')) << row.name;
    }
    EXPECT_EQ(kz::findCatalogRow("COR")->description, "Cor dos objetos");
    EXPECT_EQ(kz::findCatalogRow("CONFIGPADRAO")->aliases, "");
    EXPECT_EQ(kz::findCatalogRow("linha"), nullptr);
}

TEST_F(Catalog, SharedAliasesGoToTheEarlierRow) {
    const std::pair<const char*, const char*> cases[] = {
        {"D", "COTA"},
        {"LT", "TORRES"},
        {"TL", "TALUDE"},
        {"GRADING", "TALUDE"},
        {"VOL", "VOLUME"},
        {"NIV", "NIVELAMENTO"},
        {"VERIFICAR", "VERIFICARPROJETO"},
        {"GEOTIFF", "IMPMDT"},
        {"LAYOUT", "FOLHA"},
        {"MVIEW", "FOLHAJANELA"},
        {"COR", "COR"},
        {"GRADE", "GRADE"},
        {"?", "AJUDA"},
        {"Z?", "COTATN"},
        {"L", "LINHA"},
        {"", ""},
        {"NADA", "NADA"},
        {"LINHA 1,1", "LINHA 1,1"},
    };
    for (const auto& [typed, name] : cases) EXPECT_EQ(kz::resolveAlias(typed), name) << typed;
}

TEST_F(Catalog, UserAliasesComeFirstAndExpandOneLevel) {
    kz::setUserAliases("L=PLINE");
    EXPECT_EQ(kz::resolveAlias("L"), "PLINE");
    kz::setUserAliases("L=PL");
    EXPECT_EQ(kz::resolveAlias("L"), "PLINE") << "a value naming a catalog alias is resolved again";

    kz::setUserAliases("A=B;B=LINHA");
    // One level only: A stops at B although B is itself an alias of LINHA. That is also what lets
    // the pair A=B, B=A below end instead of going round for ever.
    EXPECT_EQ(kz::resolveAlias("A"), "B");
    EXPECT_EQ(kz::resolveAlias("B"), "LINHA");
    kz::setUserAliases("A=B\nB=A");
    EXPECT_EQ(kz::resolveAlias("A"), "B");
    EXPECT_EQ(kz::resolveAlias("B"), "A");

    // Only the first word of a value is resolved and put in capitals, so "z E" becomes "ZOOM E"
    // and the rest passes through as typed.
    kz::setUserAliases("zz=z E;T1=l 0,0 Texto Livre");
    EXPECT_EQ(kz::resolveAlias("ZZ"), "ZOOM E");
    EXPECT_EQ(kz::resolveAlias("T1"), "LINHA 0,0 Texto Livre") << "arguments keep their case";
}

TEST_F(Catalog, MalformedAliasEntriesAreSkipped) {
    // Keys and values are trimmed and compared in capitals, so " cc = circulo " works and M=m
    // counts as equal to itself. The skipped entries lack an equals sign, a key or a value, or
    // have a blank inside the key.
    kz::setUserAliases(" cc = circulo ;\r\nsemigual;=LINHA;X=;A B=LINHA;M=m; q=copiar;Q=MOVER");
    EXPECT_EQ(kz::resolveAlias("CC"), "CIRCULO");
    EXPECT_EQ(kz::userAlias("SEMIGUAL"), nullptr);
    EXPECT_EQ(kz::userAlias(""), nullptr);
    EXPECT_EQ(kz::userAlias("X"), nullptr);
    EXPECT_EQ(kz::userAlias("A B"), nullptr);
    EXPECT_EQ(kz::userAlias("M"), nullptr) << "a key equal to its value";
    ASSERT_NE(kz::userAlias("Q"), nullptr);
    EXPECT_EQ(*kz::userAlias("Q"), "MOVER") << "a later entry replaces an earlier one";
    // The text is kept exactly as set, malformed entries included, so users get back what they
    // wrote.
    EXPECT_EQ(kz::userAliasesText(), " cc = circulo ;\r\nsemigual;=LINHA;X=;A B=LINHA;M=m; q=copiar;Q=MOVER");
    kz::setUserAliases("");
    EXPECT_EQ(kz::resolveAlias("CC"), "CC");
}

TEST_F(Catalog, FactoryChainKnowsOnlyBuiltCommands) {
    EXPECT_EQ(kz::makeCommand("NADA"), nullptr);
    EXPECT_EQ(kz::makeCommand("u"), nullptr) << "names are compared exactly";
    EXPECT_NE(kz::makeCommand("U"), nullptr);
    EXPECT_NE(kz::makeCommand("REFAZER"), nullptr);

    // A factory asked earlier hides a later command of the same name.
    kz::setTestCommandFactory([](const std::string& name) -> std::unique_ptr<kz::Command> {
        // Null declines the name, so this factory takes over U and nothing else.
        if (name != "U") return nullptr;
        auto c = kz::cOneShot([](kz::Editor&) {});
        // The changed name is the mark that tells this command from the built-in U.
        c->name = "PRIMEIRO";
        return c;
    });
    EXPECT_EQ(kz::makeCommand("U")->name, "PRIMEIRO");
    kz::setTestCommandFactory({});
}

} // namespace
