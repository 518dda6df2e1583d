/*
 * Exercises the filling of a SIGEF spreadsheet model with a property header and its parcels,
 * mostly end to end: a model is built in memory, filled, unzipped again, its content.xml parsed
 * and single cells looked at. `header` and `parcels` supply the known input, and `fill` leaves the
 * parsed tree in a `Filled` that the cell readers then walk. Tests that depend on paths, such as
 * the refusal to overwrite the model, go through `fillSigefTemplate` in a temporary folder
 * instead. Expected texts, warnings and errors are compared literally, in Portuguese, so rewording
 * a message breaks them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/exchange/ods/ods_writer.h"
#include "core/exchange/xml/xml_node.h"
#include "core/exchange/zip/deflate.h"
#include "core/exchange/zip/zip_archive.h"
#include "core/survey/sigef/sigef_template.h"
#include "support/temp_folder.h"
#include "survey/sigef/sigef_model.h"

namespace {

// Several values are spelled otherwise than the sheet must show them, so that the tests see the
// conversion: registration 12.345 comes out as 12345, Campinas/SP as Campinas-SP, Juridica with
// its accent. A test that needs another value changes its own copy.
kz::SigefHeader header() {
    kz::SigefHeader h;
    h.serviceNature = "Particular";
    h.personType = "Juridica";
    h.ownerName = "Agro Boa Vista Ltda";
    h.ownerCpf = "12.345.678/0001-90";
    h.denomination = "Fazenda Boa Vista";
    h.situation = "Imovel Registrado";
    h.areaNature = "Particular";
    h.sncrCode = "950.111.222.333-4";
    h.registryCns = "12.345-6";
    h.registration = "12.345";
    h.municipality = "Campinas/SP";
    return h;
}

// Vertex i lies 0.001 degree west of the one before and alternates by 0.0001 in latitude, so
// neighbours never coincide. Codes start again at ABCD-M-1 in each parcel. The limit type is in
// lower case and the description padded and quoted on purpose, since the fill has to tidy both.
std::vector<kz::SigefParcel> parcels(size_t vertices, size_t count = 1, const std::string& method = "PG1") {
    std::vector<kz::SigefParcel> out;
    for (size_t p = 0; p < count; ++p) {
        kz::SigefParcel parcel;
        parcel.denomination = "Gleba " + std::to_string(p + 1);
        parcel.number = "00" + std::to_string(p + 1);
        parcel.side = "Externo";
        for (size_t i = 0; i < vertices; ++i) {
            kz::SigefVertex v;
            v.code = "ABCD-M-" + std::to_string(i + 1);
            v.longitude = -47.0 - 0.001 * double(i);
            v.latitude = -22.9 - 0.0001 * double(i % 2);
            // 650.125 plus a whole number is exact in binary, so rounding to two places meets a
            // true tie: vertex 1 has 651.125 and must show 651,13.
            v.height = 650.125 + double(i);
            v.sigmaLongitude = 0.015;
            v.sigmaLatitude = 0.024;
            v.sigmaHeight = 0.045;
            v.method = method;
            v.limitType = "la1";
            v.description = " \"Joao da Silva\" ";
            parcel.vertices.push_back(v);
        }
        out.push_back(parcel);
    }
    return out;
}

// `tables` points into `root`, so a Filled is handed around by reference and its tree must stay in
// place once filled; a copy would carry pointers into the first one's tree. After a refused fill
// the entries, content and tree are still empty.
struct Filled {
    bool ok = false;
    std::string error;
    std::vector<std::string> warnings;
    std::vector<kz::ZipEntry> entries;
    std::string content;
    kz::XmlNode root;
    std::vector<kz::XmlNode*> tables;
};

// Fills the model's bytes and reads the result back.
void fill(Filled& f, const std::string& model, const kz::SigefHeader& h, const std::vector<kz::SigefParcel>& p) {
    std::vector<uint8_t> out;
    f.ok = kz::fillSigefTemplateBytes(model, h, p, f.warnings, f.error, out);
    // A refusal is not a test failure here: the caller asserts `ok` itself and can print `error`,
    // and must do so before it reads a cell.
    if (!f.ok) return;
    std::string zipError;
    // ASSERT macros return from the function they stand in and need it to return void, which is
    // why the result travels through `f`.
    ASSERT_TRUE(
        kz::readZip(std::string_view(reinterpret_cast<const char*>(out.data()), out.size()), f.entries, zipError));
    for (const kz::ZipEntry& e : f.entries)
        if (e.name == "content.xml") f.content.assign(e.data.begin(), e.data.end());
    std::string prolog;
    // The XML declaration goes to `prolog`, apart from the tree, so `root` is the document element
    // itself. The table pointers are gathered after this step because they refer to nodes of the
    // parsed tree.
    ASSERT_TRUE(kz::readXmlDocument(f.content, prolog, f.root));
    kz::XmlNode::findAll(f.root, "table:table", f.tables);
}

kz::XmlNode* sheet(Filled& f, const std::string& name) { return kz::findOdsTable(f.tables, name); }

// Row and column count from 0 and follow the sheet's logical positions, so rows held in a repeated
// run before the wanted one count in full. Both lookups are dereferenced at once: ask for
// positions that the sheet has.
std::string text(kz::XmlNode* table, size_t row, size_t column) {
    return kz::XmlNode::collectText(*kz::XmlNode::cellAt(*kz::XmlNode::rowAt(*table, row), column));
}

// An empty result stands for a cell without the attribute, which is how a cleared cell is told
// from one typed as "string" or "float".
std::string valueType(kz::XmlNode* table, size_t row, size_t column) {
    const std::string* t = kz::XmlNode::cellAt(*kz::XmlNode::rowAt(*table, row), column)->attr("office:value-type");
    return t ? *t : std::string();
}

std::string value(kz::XmlNode* table, size_t row, size_t column) {
    const std::string* t = kz::XmlNode::cellAt(*kz::XmlNode::rowAt(*table, row), column)->attr("office:value");
    return t ? *t : std::string();
}

// Rows the sheet stands for, repeated runs counted.
size_t rowCount(kz::XmlNode* table) {
    // Rows may sit inside row groups, so they are first flattened into pairs of parent node and
    // child index; the row itself is that child of that parent.
    std::vector<kz::XmlNode::RowRef> rows;
    kz::XmlNode::flattenRowGroups(*table, rows);
    size_t n = 0;
    for (const auto& r : rows) {
        const std::string* rep = r.first->children[r.second].attr("table:number-rows-repeated");
        // A row without the attribute counts once. A sheet of 11 plain rows and one run of 30
        // gives 41.
        n += rep ? std::stoul(*rep) : 1;
    }
    return n;
}

bool selected(kz::XmlNode& root, const std::string& box, const std::string& label) {
    std::vector<kz::XmlNode*> boxes;
    kz::XmlNode::findAll(root, "form:listbox", boxes);
    for (kz::XmlNode* b : boxes) {
        // A list box without a name is passed over before its name is dereferenced.
        if (!b->attr("form:name") || *b->attr("form:name") != box) continue;
        std::vector<kz::XmlNode*> options;
        kz::XmlNode::findAll(*b, "form:option", options);
        // The mere presence of form:selected marks the choice, whatever its value, and the first
        // option with the label decides. False also means that the box or the label was not found.
        for (kz::XmlNode* o : options)
            if (*o->attr("form:label") == label) return o->attr("form:selected") != nullptr;
    }
    return false;
}

// The literal is split because a hex escape takes as many hex digits as follow it: the f of "fica"
// would be read as part of \xA1. The accented "Jur" + "dica" is split for its d.
const std::string kGeo = "Geogr\xC3\xA1"
                         "fica";

} // namespace

// The plain case, 12 vertices on one parcel. Vertices start at row 11, so they end at row 22 and
// row 23 must be blank.
TEST(SigefTemplate, FillsIdentificationPerimeterAndListBoxes) {
    Filled f;
    fill(f, kztest::sigefModelBytes(), header(), parcels(12));
    ASSERT_TRUE(f.ok) << f.error;
    // The streamed message is evaluated on failure alone, so `front()` is not called on an empty
    // vector.
    EXPECT_TRUE(f.warnings.empty()) << f.warnings.front();
    kz::XmlNode* id = sheet(f, "identificacao");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(text(id, 1, 1), "Servi\xC3\xA7o particular");
    EXPECT_EQ(text(id, 4, 1),
              "Jur\xC3\xAD"
              "dica");
    EXPECT_EQ(text(id, 5, 1), "Agro Boa Vista Ltda");
    EXPECT_EQ(text(id, 10, 1), "Im\xC3\xB3vel registrado");
    EXPECT_EQ(text(id, 12, 1), "950.111.222.333-4");
    // The thousands dot is dropped and the registration becomes a number, so the text, the type
    // and the value are each checked.
    EXPECT_EQ(text(id, 14, 1), "12345");
    EXPECT_EQ(valueType(id, 14, 1), "float");
    EXPECT_EQ(value(id, 14, 1), "12345");
    // The header says Campinas/SP; the cell takes the spelling of the model's own list.
    EXPECT_EQ(text(id, 16, 0), "Campinas-SP");
    // The choice is stored twice, as the text of a cell and as the selected option of a form
    // control, and the two must agree. The option chosen before must also lose its mark.
    EXPECT_TRUE(selected(f.root, "lstTipoPessoa",
                         "Jur\xC3\xAD"
                         "dica"));
    EXPECT_FALSE(selected(f.root, "lstTipoPessoa", "F\xC3\xADsica"));
    kz::XmlNode* p = sheet(f, "perimetro_1");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(text(p, 0, 1), kGeo);
    EXPECT_EQ(text(p, 8, 1), kGeo);
    EXPECT_EQ(text(p, 2, 1), "Gleba 1");
    EXPECT_TRUE(selected(f.root, "lstTypeCoord", kGeo));
    EXPECT_EQ(text(p, 11, 0), "ABCD-M-1");
    // The sign turns into a hemisphere letter: -47.0 gives W. For the latitude, 22.9 degrees are
    // 22 degrees and 0.9 * 60 = 54 minutes, with S.
    EXPECT_EQ(text(p, 11, 1), "47 00 00,000 W");
    EXPECT_EQ(text(p, 11, 2), "0,02"); // 0.015 rounds away from zero
    EXPECT_EQ(value(p, 11, 2), "0.02");
    EXPECT_EQ(text(p, 11, 3), "22 54 00,000 S");
    EXPECT_EQ(text(p, 12, 5), "651,13");
    EXPECT_EQ(value(p, 12, 5), "651.13");
    EXPECT_EQ(valueType(p, 12, 5), "float");
    EXPECT_EQ(text(p, 11, 8), "LA1");
    // Row 22 is 11 + 11, the last vertex; its description has lost the quotes and blanks it was
    // given with.
    EXPECT_EQ(text(p, 22, 11), "Joao da Silva");
    EXPECT_EQ(valueType(p, 22, 11), "string");
    EXPECT_EQ(text(p, 23, 0), "");
    // The sheet still stands for its 1048576 rows: the run was split, not expanded.
    EXPECT_EQ(rowCount(p), 1048576u);
    // More than a million rows written one by one could not fit in this many bytes, so the bound
    // proves that the run stayed a run.
    EXPECT_LT(f.content.size(), size_t(200000));
    // `rfind` at position 0 is a test for a prefix. The search from position 5 then skips this
    // declaration and would find a second one.
    EXPECT_EQ(f.content.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
    EXPECT_EQ(f.content.find("<?xml", 5), std::string::npos);
}

// The model lists content.xml before mimetype, while an ODS package wants mimetype first, so the
// fill moves that entry to the front and keeps the others in their order.
TEST(SigefTemplate, UntouchedEntriesComeBackByteForByteMimetypeFirst) {
    const std::vector<kz::ZipEntry> model = kztest::sigefModelEntries();
    Filled f;
    fill(f, kztest::sigefModelBytes(), header(), parcels(4));
    ASSERT_TRUE(f.ok) << f.error;
    ASSERT_EQ(f.entries.size(), model.size());
    EXPECT_EQ(f.entries[0].name, "mimetype");
    std::vector<std::string> order;
    for (const auto& e : f.entries) order.push_back(e.name);
    EXPECT_EQ(order,
              (std::vector<std::string>{"mimetype", "content.xml", "META-INF/manifest.xml", "styles.xml",
                                        "Basic/Standard/Module1.xml", "settings.xml"}));
    // Entries are paired by name because their positions differ between model and result.
    // content.xml is left out, being the one the fill rewrites.
    for (const kz::ZipEntry& m : model) {
        if (m.name == "content.xml") continue;
        for (const kz::ZipEntry& e : f.entries) {
            if (e.name == m.name) {
                EXPECT_EQ(e.data, m.data) << m.name;
            }
        }
    }
}

TEST(SigefTemplate, IdentificationCases) {
    // One change to the default input, and what a single identification cell and the warnings must
    // then be.
    struct Case {
        const char* what;
        // May alter the header, the model's options or both before the model is built.
        std::function<void(kz::SigefHeader&, kztest::SigefModelOptions&)> change;
        size_t row, column;
        // An empty `type` means that the cell has no office:value-type.
        std::string text, type;
        std::vector<std::string> warnings;
    };
    // Empty fields are not treated alike: a blank registration leaves the model's own text in
    // place, while a blank SNCR code or CNS clears the cell, type included. Each of them warns. A
    // municipality is matched to the model's list without regard to accents or blanks, so "Sao
    // Paulo / SP" finds the accented entry; one that is not listed leaves the cell as it was.
    const std::vector<Case> cases = {
        {"matricula with a letter stays text",
         [](auto& h, auto&) { h.registration = "12.345-A"; },
         14,
         1,
         "12.345-A",
         "string",
         {}},
        {"long matricula keeps every digit",
         [](auto& h, auto&) { h.registration = "1.234.567.890"; },
         14,
         1,
         "1234567890",
         "float",
         {}},
        {"empty matricula keeps the model's cell",
         [](auto& h, auto&) { h.registration = " "; },
         14,
         1,
         "modelo",
         "string",
         {"Matricula vazia na aba identificacao."}},
        {"empty SNCR empties the example",
         [](auto& h, auto&) { h.sncrCode = ""; },
         12,
         1,
         "",
         "",
         {"Codigo do imovel (SNCR) vazio na aba identificacao."}},
        {"empty CNS",
         [](auto& h, auto&) { h.registryCns = ""; },
         13,
         1,
         "",
         "",
         {"CNS do cartorio vazio na aba identificacao."}},
        {"municipality outside the list",
         [](auto& h, auto&) { h.municipality = " Itu/SP "; },
         16,
         0,
         "escolha",
         "string",
         {"Municipio \"Itu/SP\" nao esta na lista do modelo: escolha na aba identificacao (formato do modelo, ex.: "
          "Campinas-SP)."}},
        {"municipality without a list",
         [](auto& h, auto& o) {
             // With no list in the model there is nothing to match against, so the name is written
             // as typed, slash included, and no warning is due.
             h.municipality = "Itu/SP";
             o.municipalities = false;
         },
         16,
         0,
         "Itu/SP",
         "string",
         {}},
        {"accented municipality",
         [](auto& h, auto&) { h.municipality = "Sao Paulo / SP"; },
         16,
         0,
         "S\xC3\xA3o Paulo-SP",
         "string",
         {}},
        {"physical person", [](auto& h, auto&) { h.personType = "Fisica"; }, 4, 1, "F\xC3\xADsica", "string", {}},
    };
    for (const Case& c : cases) {
        // Header and options are made anew for each case, so that no change leaks into the next.
        kz::SigefHeader h = header();
        kztest::SigefModelOptions o;
        c.change(h, o);
        Filled f;
        fill(f, kztest::sigefModelBytes(o), h, parcels(3));
        ASSERT_TRUE(f.ok) << c.what << ": " << f.error;
        // Comparing the whole vector also catches a warning that nobody expected.
        EXPECT_EQ(f.warnings, c.warnings) << c.what;
        kz::XmlNode* id = sheet(f, "identificacao");
        EXPECT_EQ(text(id, c.row, c.column), c.text) << c.what;
        EXPECT_EQ(valueType(id, c.row, c.column), c.type) << c.what;
    }
}

// Models whose sheets do not quite fit the input. The fill succeeds in each block, and what it
// could not place is told in a warning.
TEST(SigefTemplate, SheetCases) {
    {
        kztest::SigefModelOptions o;
        // Without the identification sheet the perimeter is still written: row 13 is 11 + 2, the
        // third vertex.
        o.identification = false;
        Filled f;
        fill(f, kztest::sigefModelBytes(o), header(), parcels(3));
        ASSERT_TRUE(f.ok);
        EXPECT_EQ(f.warnings, std::vector<std::string>{"O modelo nao tem a aba identificacao."});
        EXPECT_EQ(text(sheet(f, "perimetro_1"), 13, 0), "ABCD-M-3");
    }
    {
        Filled f;
        // Two parcels for a model with a single perimeter sheet: the second parcel is reported
        // rather than given a sheet of its own.
        fill(f, kztest::sigefModelBytes(), header(), parcels(3, 2));
        ASSERT_TRUE(f.ok);
        EXPECT_EQ(f.warnings,
                  std::vector<std::string>{"O modelo nao tem a aba perimetro_2: duplique a aba perimetro_1 no "
                                           "LibreOffice e gere de novo."});
    }
    {
        // Another name that says perimetro stands for the first parcel's sheet.
        kztest::SigefModelOptions o;
        o.perimeterName = "Per\xC3\xADmetro (1)";
        Filled f;
        fill(f, kztest::sigefModelBytes(o), header(), parcels(3));
        ASSERT_TRUE(f.ok);
        EXPECT_TRUE(f.warnings.empty());
        EXPECT_EQ(text(sheet(f, o.perimeterName), 11, 0), "ABCD-M-1");
    }
    {
        Filled f;
        // Three vertices share the unknown method, yet it is reported once, and in upper case
        // although it was given in lower case.
        fill(f, kztest::sigefModelBytes(), header(), parcels(3, 1, "pg9"));
        ASSERT_TRUE(f.ok);
        EXPECT_EQ(f.warnings,
                  std::vector<std::string>{"Esta versao do modelo nao lista o metodo PG9: baixe o modelo mais "
                                           "recente no SIGEF."});
    }
    {
        kztest::SigefModelOptions o;
        o.declaration = false;
        Filled f;
        fill(f, kztest::sigefModelBytes(o), header(), parcels(3));
        ASSERT_TRUE(f.ok);
        // The model came without an XML declaration and the result has one all the same, directly
        // followed by the root element.
        EXPECT_EQ(f.content.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content", 0), 0u);
    }
}

TEST(SigefTemplate, TablesNestedInTheRowsBeingWrittenAreFoundAfresh) {
    // A hostile model: the municipality list and the second perimeter live inside rows that the
    // fill splits and writes, so that pointers taken before the writes would dangle.
    const std::string nested = "<table:table table:name=\"parametros_controles\"><table:table-row><table:table-cell>"
                               "<text:p>Campinas-SP</text:p></table:table-cell></table:table-row></table:table>";
    // In the identification sheet the run of 40 covers rows 2 to 41, so writing the municipality
    // at row 16 splits the very row that holds the list. In the perimeter sheet the run of 30
    // covers rows 0 to 29, and the vertices at rows 11 to 13 fall inside it.
    const std::string content =
        "<office:document-content><office:body><office:spreadsheet><table:table table:name=\"identificacao\">"
        "<table:table-row/><table:table-row><table:table-cell><text:p>Natureza do servico</text:p></table:table-cell>"
        "</table:table-row><table:table-row table:number-rows-repeated=\"40\"><table:table-cell>" +
        nested +
        "</table:table-cell></table:table-row></table:table><table:table table:name=\"perimetro_1\">"
        "<table:table-row table:number-rows-repeated=\"30\"><table:table-cell><table:table "
        "table:name=\"perimetro_2\"/></table:table-cell></table:table-row></table:table>"
        "</office:spreadsheet></office:body></office:document-content>";
    const std::vector<uint8_t> zip = kz::writeZipStored(
        {{"mimetype", {'x'}}, {"content.xml", std::vector<uint8_t>(content.begin(), content.end())}});
    Filled f;
    fill(f, std::string(zip.begin(), zip.end()), header(), parcels(3, 2));
    ASSERT_TRUE(f.ok) << f.error;
    // Getting Campinas-SP from Campinas/SP shows that the nested list was still found and read.
    EXPECT_EQ(text(sheet(f, "identificacao"), 16, 0), "Campinas-SP");
    EXPECT_EQ(text(sheet(f, "perimetro_1"), 13, 0), "ABCD-M-3");
}

// A model already filled with 20 vertices gets 12. Rows 11 to 22 take the new ones, and rows 23 to
// 30, the remaining 8, must be emptied or old vertices would pass for part of the new parcel.
TEST(SigefTemplate, RefillClearsTheLeftoverVertexRows) {
    kztest::SigefModelOptions o;
    o.filledRows = 20;
    Filled f;
    fill(f, kztest::sigefModelBytes(o), header(), parcels(12));
    ASSERT_TRUE(f.ok);
    kz::XmlNode* p = sheet(f, "perimetro_1");
    EXPECT_EQ(text(p, 22, 0), "ABCD-M-12");
    for (size_t r = 23; r < 31; ++r) {
        EXPECT_EQ(text(p, r, 0), "") << r;
        EXPECT_EQ(text(p, r, 1), "") << r;
    }
    // The leftover rows are blanked, not removed, so the sheet's row count holds.
    EXPECT_EQ(rowCount(p), 1048576u);
}

// Each unusable model must end in false, a message that says why, and no output file or bytes.
TEST(SigefTemplate, BadModelsFailWithoutOutput) {
    const kztest::TempFolder dir;
    const std::string out = dir / "saida_modelo.ods";
    auto failWith = [&](const std::string& bytes, const std::string& start) {
        const std::string model = dir / "modelo.ods";
        // The stream is a temporary, destroyed at the end of the statement, so the bytes are
        // flushed and the file closed before the fill opens it.
        std::ofstream(model, std::ios::binary) << bytes;
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_FALSE(kz::fillSigefTemplate(model, out, header(), parcels(3), warnings, error));
        // Only the start is compared, because a message may go on with details from the zip
        // reader.
        EXPECT_EQ(error.rfind(start, 0), 0u) << error;
        EXPECT_FALSE(std::filesystem::exists(out));
    };
    // A zip's end record takes 22 bytes. The text is longer than that, so it is not turned down
    // merely for being too short.
    failWith("isto nao e um ods, so texto puro com mais de vinte e dois bytes", "o modelo nao e um ODS valido: ");
    const std::string good = kztest::sigefModelBytes();
    // The central directory stands at the end of a zip, so half an archive has lost it.
    failWith(good.substr(0, good.size() / 2), "o modelo nao e um ODS valido: ");
    // Wraps the text in a sound archive, so that the failure comes from the XML and not from the
    // zip.
    auto zipOf = [](const std::string& content) {
        const std::vector<uint8_t> z = kz::writeZipDeflated(
            {{"mimetype", {'x'}}, {"content.xml", std::vector<uint8_t>(content.begin(), content.end())}});
        return std::string(z.begin(), z.end());
    };
    failWith(zipOf(std::string(200000, '<')), "nao foi possivel ler o content.xml do modelo");
    std::string deep;
    // Five thousand elements opened and none closed: the reader must return an error, however deep
    // the nesting.
    for (int i = 0; i < 5000; ++i) deep += "<a>";
    failWith(zipOf(deep), "nao foi possivel ler o content.xml do modelo");
    const std::vector<uint8_t> noContent = kz::writeZipStored({{"mimetype", {'x'}}});
    failWith(std::string(noContent.begin(), noContent.end()), "content.xml nao encontrado");
    std::vector<std::string> warnings;
    std::string error;
    // Bombs: a small archive that inflates past what a model may hold, in all or in content.xml.
    const std::vector<uint8_t> bomb =
        kz::writeZipDeflated({{"mimetype", {'x'}}, {"content.xml", std::vector<uint8_t>(size_t(4) << 20, ' ')}});
    // Guards the premise of the next checks: 4 MiB of blanks pack into less than 64 KiB, so the
    // packed size gives no hint of the inflated one.
    ASSERT_LT(bomb.size(), size_t(64) << 10);
    std::vector<uint8_t> none;
    kz::SigefModelLimits small;
    // The total is capped at 1 MiB, and the 4 MiB entry breaks the cap while the archive is being
    // read; hence a message from the zip reader.
    small.inflatedBytes = 1 << 20;
    const std::string_view bombBytes(reinterpret_cast<const char*>(bomb.data()), bomb.size());
    EXPECT_FALSE(kz::fillSigefTemplateBytes(bombBytes, header(), parcels(3), warnings, error, none, small));
    EXPECT_EQ(error.rfind("o modelo nao e um ODS valido: zip: entrada content.xml grande demais", 0), 0u) << error;
    // Back to the defaults, so that the limit on content.xml is the one put to the test.
    small = {};
    small.contentBytes = 1 << 20;
    EXPECT_FALSE(kz::fillSigefTemplateBytes(bombBytes, header(), parcels(3), warnings, error, none, small));
    EXPECT_EQ(error, "o modelo nao e um ODS valido: content.xml grande demais (limite de 1 MB)");
    EXPECT_TRUE(none.empty());
    // Refused by the size it declares, before it is inflated: a stream cut short behind a
    // declared size past the limit is never reached.
    std::string cut(bombBytes);
    // Entries in the central directory begin with this signature; the search runs from the end to
    // get the last one.
    const size_t central = cut.rfind(std::string("PK\1\2", 4));
    ASSERT_NE(central, std::string::npos); // content.xml's entry is the last
    // Offset 20 of a central entry holds the packed size, four bytes with the lowest first: 20, 0,
    // 0, 0. The inflated size at offset 24 is left alone and still declares 4 MiB.
    for (int k = 0; k < 4; ++k) cut[central + 20 + size_t(k)] = char((20 >> (8 * k)) & 0xFF); // 20 packed bytes
    EXPECT_FALSE(kz::fillSigefTemplateBytes(cut, header(), parcels(3), warnings, error, none, small));
    // The same message as for the whole archive: had the shortened stream been inflated first, the
    // error would have been about the stream.
    EXPECT_EQ(error, "o modelo nao e um ODS valido: content.xml grande demais (limite de 1 MB)");
    EXPECT_FALSE(kz::fillSigefTemplate(dir / "nao_existe.ods", out, header(), parcels(3), warnings, error));
    EXPECT_EQ(error, "nao foi possivel ler o modelo " + (dir / "nao_existe.ods"));
}

// The bytes of content.xml bound the tree built from them only loosely: an empty cell of 19
// bytes is a node of some 120, so 250 MiB of them took 3 GB. The tree has a budget of its own;
// a model past it is refused before it is built, and the official-like model is far within it.
TEST(SigefTemplate, AModelOfTooManyElementsIsRefused) {
    std::string cells;
    // At 19 bytes each the cells come to 95,000 bytes, little as text but five times the node
    // limit set below.
    for (int i = 0; i < 5000; ++i) cells += "<table:table-cell/>";
    const std::string content = "<?xml version=\"1.0\"?>\n<office:document-content><table:table><table:table-row>" +
        cells + "</table:table-row></table:table></office:document-content>";
    const std::vector<uint8_t> zip = kz::writeZipDeflated(
        {{"mimetype", {'x'}}, {"content.xml", std::vector<uint8_t>(content.begin(), content.end())}});
    const std::string_view model(reinterpret_cast<const char*>(zip.data()), zip.size());
    kz::SigefModelLimits limits;
    limits.contentNodes = 1000;
    std::vector<std::string> warnings;
    std::string error;
    std::vector<uint8_t> none;
    EXPECT_FALSE(kz::fillSigefTemplateBytes(model, header(), parcels(3), warnings, error, none, limits));
    EXPECT_EQ(error, "o modelo nao e um ODS valido: content.xml com elementos demais (limite de 1000)");
    EXPECT_TRUE(none.empty());
    // The default budget holds a model many times the official one's size.
    EXPECT_GE(kz::SigefModelLimits().contentNodes, size_t(1) << 20);
    const std::string good = kztest::sigefModelBytes();
    // The same setting in the other direction: 20000 nodes are enough for the sound model, so the
    // budget does not refuse ordinary files.
    limits.contentNodes = 20000;
    EXPECT_TRUE(kz::fillSigefTemplateBytes(good, header(), parcels(3), warnings, error, none, limits)) << error;
}

namespace {

// The prefixes a tree uses where no declaration of them is in scope.
void undeclared(const kz::XmlNode& n, std::vector<std::string>& scope, std::set<std::string>& out) {
    // Text nodes have neither a name nor attributes to check.
    if (n.isText) return;
    // `scope` works as a stack: an element adds its own declarations, its children see them, and
    // the length noted here lets it take them off again.
    const size_t before = scope.size();
    for (const auto& a : n.attributes)
        if (a.first.rfind("xmlns:", 0) == 0) scope.push_back(a.first.substr(6));
    // A name without a colon has no prefix. xmlns and xml are reserved by XML and need no
    // declaration.
    auto note = [&](const std::string& name) {
        const size_t colon = name.find(':');
        if (colon == std::string::npos) return;
        const std::string p = name.substr(0, colon);
        if (p != "xmlns" && p != "xml" && std::find(scope.begin(), scope.end(), p) == scope.end()) out.insert(p);
    };
    // Checked after the element's own declarations were added, since these already apply to its
    // own name and attributes.
    note(n.name);
    for (const auto& a : n.attributes) note(a.first);
    for (const kz::XmlNode& c : n.children) undeclared(c, scope, out);
    // Without this a sibling would see declarations that ended with this element, and a missing
    // one could go unnoticed.
    scope.resize(before);
}

} // namespace

// Every prefix of the filled content is declared, calcext too where the model never used it.
TEST(SigefTemplate, FilledContentDeclaresEveryPrefixItUses) {
    const std::string calcextUri = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";
    for (const bool modelHasCalcext : {true, false}) {
        SCOPED_TRACE(modelHasCalcext ? "model with calcext" : "model without calcext");
        kztest::SigefModelOptions o;
        // With calcext in the model the fill must not declare it a second time; without it the
        // fill must add it.
        o.calcext = modelHasCalcext;
        {
            kz::XmlNode model;
            std::string prolog;
            ASSERT_TRUE(kz::readXmlDocument(kztest::sigefModelContent(o), prolog, model));
            std::vector<std::string> scope;
            std::set<std::string> before;
            undeclared(model, scope, before);
            EXPECT_TRUE(before.empty()); // the model itself is sound
        }
        Filled f;
        fill(f, kztest::sigefModelBytes(o), header(), parcels(3));
        ASSERT_TRUE(f.ok) << f.error;
        std::vector<std::string> scope;
        std::set<std::string> missing;
        undeclared(f.root, scope, missing);
        EXPECT_TRUE(missing.empty()) << *missing.begin();
        // A repeated attribute would make the document malformed, and none would leave the prefix
        // unbound, so the count must be exactly 1.
        size_t declarations = 0;
        for (const auto& a : f.root.attributes)
            if (a.first == "xmlns:calcext") {
                ++declarations;
                EXPECT_EQ(a.second, calcextUri);
            }
        EXPECT_EQ(declarations, 1u);
    }
}

namespace {

// The model's archive with one entry made unreadable: its compression method turned into one no
// reader here knows (bzip2, 12), or its local header's signature broken.
std::string damagedEntry(const std::string& archive, const std::string& name, bool brokenHeader) {
    std::string z = archive;
    // The cast to uint8_t keeps a byte of 0x80 or more from turning negative where char is signed,
    // which would spoil the sum.
    auto le16 = [&z](size_t at) { return size_t(uint8_t(z[at])) | size_t(uint8_t(z[at + 1])) << 8; };
    auto le32 = [&](size_t at) { return le16(at) | le16(at + 2) << 16; };
    // Walks the central directory entries by their signature. In each one the name's length is at
    // offset 28, the name at 46 and the position of the local header at 42.
    for (size_t at = z.find(std::string("PK\1\2", 4)); at != std::string::npos;
         at = z.find(std::string("PK\1\2", 4), at + 4)) {
        if (z.compare(at + 46, le16(at + 28), name) != 0 || le16(at + 28) != name.size()) continue;
        const size_t local = le32(at + 42);
        if (brokenHeader) {
            z[local] = 'X';
        } else {
            // The method is recorded twice, at offset 10 of the central entry and 8 of the local
            // header. Both change together, so that the two records still agree and the unknown
            // method is the sole defect.
            z[at + 10] = z[local + 8] = 12;
            z[at + 11] = z[local + 9] = 0;
        }
        return z;
    }
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded and the
    // archive returned as it was.
    ADD_FAILURE() << name << " not in the archive";
    return z;
}

} // namespace

// An ODS stands on its mimetype and content.xml: a model that lacks the one or holds either in a
// form that cannot be read is refused, and nothing is written.
TEST(SigefTemplate, ModelsWhoseEntriesCannotBeReadAreRefused) {
    const kztest::TempFolder dir;
    const std::string good = kztest::sigefModelBytes();
    std::vector<kz::ZipEntry> withoutMimetype = kztest::sigefModelEntries();
    // mimetype is the second entry of the model. Should that order change, this would drop another
    // entry, and the next line is there to notice if mimetype then came first.
    withoutMimetype.erase(withoutMimetype.begin() + 1);
    ASSERT_NE(withoutMimetype[0].name, "mimetype");
    const std::vector<uint8_t> bare = kz::writeZipDeflated(withoutMimetype);
    // The byte positions in the messages follow from the model's layout: content.xml starts at 0
    // and mimetype right after it, at 1372. A change to the content or its packing moves the
    // second number, and the text must follow.
    const struct Case {
        const char* what;
        std::string model;
        const char* error;
    } cases[] = {
        {"mimetype in an unknown compression", damagedEntry(good, "mimetype", false),
         "o modelo nao e um ODS valido: a entrada mimetype nao pode ser lida"},
        {"mimetype behind a broken local header", damagedEntry(good, "mimetype", true),
         "o modelo nao e um ODS valido: zip: entrada mimetype sem cabeçalho local no byte 1372 que o diretório "
         "central indica"},
        {"content.xml in an unknown compression", damagedEntry(good, "content.xml", false),
         "o modelo nao e um ODS valido: a entrada content.xml nao pode ser lida"},
        {"content.xml behind a broken local header", damagedEntry(good, "content.xml", true),
         "o modelo nao e um ODS valido: zip: entrada content.xml sem cabeçalho local no byte 0 que o diretório "
         "central indica"},
        {"no mimetype at all", std::string(bare.begin(), bare.end()),
         "o modelo nao e um ODS valido: sem a entrada mimetype"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string model = dir / "modelo.ods", out = dir / "modelo_preenchido.ods";
        std::ofstream(model, std::ios::binary) << c.model;
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_FALSE(kz::fillSigefTemplate(model, out, header(), parcels(3), warnings, error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // The model untouched still fills.
    Filled f;
    // Shows that the refusals above come from the damage and not from the model it was done to.
    fill(f, good, header(), parcels(3));
    EXPECT_TRUE(f.ok) << f.error;
}

TEST(SigefTemplate, NeverWritesOverTheModel) {
    const kztest::TempFolder dir;
    const std::string model = dir / "modelo.ods";
    const std::string bytes = kztest::sigefModelBytes();
    std::ofstream(model, std::ios::binary) << bytes;
    std::vector<std::string> warnings;
    std::string error;
    // The same file under another spelling, so comparing the two paths as plain text would not
    // notice that the output is the model.
    EXPECT_FALSE(kz::fillSigefTemplate(model, dir.text() + "/./modelo.ods", header(), parcels(3), warnings, error));
    EXPECT_NE(error.find("modelo"), std::string::npos);
    std::ifstream in(model, std::ios::binary);
    // The refusal must come before the file is opened for writing, as opening would already have
    // emptied it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    // The test never creates the folder "nada", so the output cannot be written there.
    EXPECT_FALSE(kz::fillSigefTemplate(model, dir.text() + "/nada/saida.ods", header(), parcels(3), warnings, error));
    EXPECT_EQ(error.rfind("nao foi possivel gravar ", 0), 0u) << error;
    // The same model and folder under a free name succeed, so neither of them caused the refusals.
    EXPECT_TRUE(kz::fillSigefTemplate(model, dir / "saida.ods", header(), parcels(3), warnings, error)) << error;
}

TEST(SigefTemplate, RoundsCentsAwayFromZero) {
    // 0.125 is exact in binary and so a real tie. The negative twin matters: adding a half and
    // rounding down would give -0.12 instead of -0.13.
    EXPECT_DOUBLE_EQ(kz::roundCents(0.125), 0.13);
    EXPECT_DOUBLE_EQ(kz::roundCents(-0.125), -0.13);
    EXPECT_DOUBLE_EQ(kz::roundCents(807.2), 807.2);
}
