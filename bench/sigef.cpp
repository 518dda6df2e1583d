// The SIGEF documents at their sizes: the official model filled when its content.xml is 10 MB of
// sheets with runs of 1,048,576 repeated rows (target under 1 s, the runs split, never expanded),
// and a GNSS collector file of 100,000 points imported with IMPGNSS (target under 2 s).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/exchange/zip/zip_archive.h"
#include "core/host/process_state.h"
#include "core/survey/sigef/sigef_template.h"

namespace {

// A model of a dozen perimeter sheets whose rows run to the end of the sheet, padded with a
// parameter sheet of many short paragraphs until content.xml holds 10 MB.
std::string bigModel() {
    std::string c =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content><office:body><office:spreadsheet>"
        "<table:table table:name=\"identificacao\"><table:table-row><table:table-cell/></table:table-row>"
        "<table:table-row><table:table-cell><text:p>Natureza do servi\xC3\xA7o:</text:p></table:table-cell>"
        "</table:table-row><table:table-row table:number-rows-repeated=\"1048574\"><table:table-cell "
        "table:number-columns-repeated=\"1024\"/></table:table-row></table:table>";
    for (int s = 1; s <= 12; ++s) {
        c += "<table:table table:name=\"perimetro_" + std::to_string(s) + "\">";
        for (int r = 0; r < 11; ++r)
            c += std::string("<table:table-row><table:table-cell><text:p>") + (r == 8 ? "Tipo de Coordenada:" : "x") +
                "</text:p></table:table-cell><table:table-cell "
                "table:number-columns-repeated=\"1023\"/></table:table-row>";
        c += "<table:table-row table:number-rows-repeated=\"1048565\"><table:table-cell "
             "table:number-columns-repeated=\"1024\"/></table:table-row></table:table>";
    }
    c += "<table:table table:name=\"parametros_controles\">";
    for (int i = 0; c.size() < (size_t(10) << 20); ++i)
        c += "<table:table-row><table:table-cell><text:p>Municipio " + std::to_string(i) +
            "-SP</text:p></table:table-cell></table:table-row>";
    c += "</table:table></office:spreadsheet></office:body></office:document-content>";
    const std::vector<uint8_t> zip =
        kz::writeZipDeflated({{"mimetype", {'a'}}, {"content.xml", std::vector<uint8_t>(c.begin(), c.end())}});
    return std::string(zip.begin(), zip.end());
}

void BM_SigefModelFill(benchmark::State& state) {
    const std::string model = bigModel();
    kz::SigefHeader h;
    h.municipality = "Municipio 99999/SP";
    std::vector<kz::SigefParcel> parcels(12);
    for (kz::SigefParcel& p : parcels)
        for (int i = 0; i < 200; ++i) {
            kz::SigefVertex v;
            v.code = "ABCD-M-" + std::to_string(i + 1);
            v.method = "PG1";
            p.vertices.push_back(v);
        }
    for (auto _ : state) {
        std::vector<std::string> warnings;
        std::string error;
        std::vector<uint8_t> out;
        if (!kz::fillSigefTemplateBytes(model, h, parcels, warnings, error, out)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SigefModelFill)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GnssImport100k(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "kz-bench-gnss-100k.csv";
    {
        std::ofstream out(path, std::ios::binary);
        out << "Nome;Codigo;Latitude;Longitude;Altura;Sigma E;Sigma N;Sigma h;Solucao\n";
        char line[160];
        for (int i = 0; i < 100000; ++i) {
            std::snprintf(line, sizeof line, "%d;MARCO;%.9f;%.9f;%.3f;0.012;0.015;0.030;FIXED\n", i + 1,
                          -22.9 - 1e-5 * (i % 300), -47.06 - 1e-5 * (i / 300), 650 + 0.001 * i);
            out << line;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        kz::resetProcessState();
        auto ed = std::make_unique<kz::Editor>();
        ed->doc.utmZone = 23;
        state.ResumeTiming();
        ed->runCommand("IMPGNSS " + path.string()); // the words after the name answer its steps
        benchmark::DoNotOptimize(ed->doc.points.data());
        state.PauseTiming();
        ed.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_GnssImport100k)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
