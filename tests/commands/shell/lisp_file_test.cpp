/*
 * Writes a Lisp file with two routines to a temporary folder, loads it twice and once more after
 * deleting it, checking the result and the last history line each time.
 */
#include "core/document/editor/editor.h"
#include "core/scripting/lisp/lisp_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include "support/temp_folder.h"

namespace kz::test {
namespace {

TEST(LispFile, LoadReportsTheRoutinesGainedAndAMissingFileFails) {
    Editor ed;
    const kztest::TempFolder folder;
    const std::filesystem::path file = folder.path() / "rotinas.lsp";
    {
        // The inner block closes the stream, so the text is on disk before the load reads it.
        std::ofstream out(file, std::ios::binary);
        out << "(defun c:oi () (princ \"oi\"))\n(defun c:tchau () 1)\n";
    }
    const std::string path = file.string();
    EXPECT_TRUE(ed.loadLispFile(path));
    EXPECT_EQ(ed.history.back(), "Carregado " + path + " (2 novo(s) comando(s)).");
    EXPECT_TRUE(ed.lisp.engine->requestHandler) << "the request handler is back after the load";
    // Both names exist by now, so the count falls from 2 to 0.
    EXPECT_TRUE(ed.loadLispFile(path));
    EXPECT_EQ(ed.history.back(), "Carregado " + path + " (0 novo(s) comando(s)).");
    std::filesystem::remove(file);

    EXPECT_FALSE(ed.loadLispFile(path));
    EXPECT_EQ(ed.history.back(), "; erro ao carregar " + path + ": nao foi possivel abrir " + path);
}

} // namespace
} // namespace kz::test
