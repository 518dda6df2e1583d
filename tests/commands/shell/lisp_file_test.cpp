#include "core/document/editor/editor.h"
#include "core/scripting/lisp_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include "support/temp_folder.h"

namespace kz::test {
namespace {

TEST(LispFile, LoadReportsTheFileAndAMissingFileFails) {
    Editor ed;
    const kztest::TempFolder folder;
    const std::filesystem::path file = folder.path() / "rotina.lsp";
    {
        std::ofstream out(file, std::ios::binary);
        out << "(defun c:oi () (princ \"oi\"))\n";
    }
    const std::string path = file.string();
    ed.lispEngine->requestHandler = [] {};
    EXPECT_TRUE(ed.loadLispFile(path));
    EXPECT_EQ(ed.history.back(), "Carregado " + path + " (0 novo(s) comando(s)).");
    EXPECT_TRUE(ed.lispEngine->requestHandler) << "the request handler is back after the load";
    std::filesystem::remove(file);

    EXPECT_FALSE(ed.loadLispFile(path));
    EXPECT_EQ(ed.history.back(), "; erro ao carregar " + path + ": nao foi possivel ler o arquivo");
}

} // namespace
} // namespace kz::test
