/*
 * Pins down what the base kz::Host answers when no platform code overrides it: empty strings,
 * false, and a fixed message for network and DWG requests. It also checks that the save dialog
 * taking a proposed path ends up in an override of the shorter one.
 */
#include "core/host/host.h"

#include <gtest/gtest.h>

// A platform with none of the services: every answer is the "not available" one.
TEST(Host, DefaultsDescribeAPlatformWithoutServices) {
    kz::Host host;
    EXPECT_FALSE(host.hasFileDialogs());
    EXPECT_EQ(host.openFileDialog("Abrir", "DXF (*.dxf)|*.dxf"), "");
    EXPECT_EQ(host.saveFileDialog("Salvar", "DXF (*.dxf)|*.dxf", "dxf"), "");
    EXPECT_EQ(host.saveFileDialog("Salvar", "DXF (*.dxf)|*.dxf", "dxf", "C:/dados/projeto.kzd"), "");
    EXPECT_FALSE(host.supportsToolWindows());
    EXPECT_FALSE(host.canDownloadMaps());
    EXPECT_EQ(host.clipboardText(), "");
    EXPECT_EQ(host.configPath(), "");
    EXPECT_EQ(host.workFolder(), "");
    host.repaint();
    host.setTitle("Gardelmoran 3D");
    host.quit();
    host.setClipboardText("x");

    // The outputs start with values of their own, so the checks can tell an argument left alone
    // (response) from one that is overwritten (status, 200 to 0).
    std::string response = "kept", error;
    int status = 200;
    EXPECT_FALSE(host.httpGet("https://example.com/", {"Accept: */*"}, response, error, status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(error, "sem acesso a rede nesta plataforma");
    // Emptied so that the next check cannot pass on the text left by httpGet.
    error.clear();
    EXPECT_FALSE(host.httpPost("https://example.com/", {}, "{}", response, error));
    EXPECT_EQ(error, "sem acesso a rede nesta plataforma");
    EXPECT_EQ(response, "kept");

    std::string output = "unchanged";
    EXPECT_FALSE(host.runCommand("python macro.py", "", output, 120000));
    EXPECT_EQ(output, "unchanged");

    std::string dxf;
    EXPECT_FALSE(host.convertDwgToDxf("C:/dados/planta.dwg", dxf, error));
    EXPECT_EQ(error, "conversao de DWG disponivel so no Windows");
}

// The four-argument save dialog falls back to the three-argument one of the implementation.
TEST(Host, ProposedPathFallsBackToThePlainSaveDialog) {
    struct Recording : kz::Host {
        // Overriding one overload hides the others of that name in this struct; this line brings
        // them back.
        std::string seen;
        using kz::Host::saveFileDialog;
        std::string saveFileDialog(const std::string& t, const std::string& f, const std::string& e) override {
            seen = t + "|" + f + "|" + e;
            return "D:/saida.dxf";
        }
    } host;
    kz::Host& base = host;
    EXPECT_EQ(base.saveFileDialog("Salvar", "DXF (*.dxf)|*.dxf", "dxf", "C:/dados/x.dxf"), "D:/saida.dxf");
    // The proposed path is dropped on the way: only the three plain arguments arrive.
    EXPECT_EQ(host.seen, "Salvar|DXF (*.dxf)|*.dxf|dxf");
}
