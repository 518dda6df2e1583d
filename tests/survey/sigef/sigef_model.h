/*
 * Builds a small .ods archive in memory from string literals, so that tests can feed the filler
 * without a file on disk. The functions stack: sigefModelContent writes content.xml from the
 * options, sigefModelEntries puts the other archive entries around it, and sigefModelBytes zips
 * them into one byte string. The options object is handed down through all three, and the default
 * one gives a model with all its sheets and no leftover rows. No state is kept between calls, so
 * equal options give equal XML.
 */
#pragma once
// A hand-made stand-in for the official SIGEF spreadsheet model: the sheets, labels, list boxes,
// municipality and method lists the filler relies on, with repeated rows and cells, styles, a
// Basic macro and a settings entry that the filler must carry over untouched.
#include <string>
#include <vector>

#include "core/exchange/zip/zip_archive.h"

namespace kztest {

// The defaults describe a complete model and each field changes one aspect of it, so a test sets
// just the field it is about.
struct SigefModelOptions {
    // When false, content.xml begins directly at its root element.
    bool declaration = true;
    bool identification = true;
    bool municipalities = true;
    std::string methods = "PG1;PG2;PG3;PT1"; // "" leaves the method sheet out
    int filledRows = 0;                      // vertex rows an earlier fill left in perimetro_1
    // Goes into the sheet's name attribute without escaping, so it must already be valid XML
    // attribute text.
    std::string perimeterName = "perimetro_1";
    // Fills the cell beside the SNCR/INCRA label; an empty string leaves that cell bare, without a
    // value type.
    std::string sncrExample = "950.123.456.789-0";
    bool calcext = true; // false: a model that never uses (nor declares) the calcext vocabulary
};

inline std::string sigefModelContent(const SigefModelOptions& o = {}) {
    // The leading space lets the attribute be glued straight onto the one before it. When the
    // option is off the string is empty and the namespace is not declared either; the two must
    // change together, as a prefix used without its declaration is a namespace error.
    const std::string calcext = o.calcext ? " calcext:value-type=\"string\"" : "";
    // Makes one sheet row from a label and an optional value. The texts are not escaped, so
    // callers pass ready XML text.
    auto row = [&calcext](const std::string& a, const std::string& b = {}) {
        std::string r = "<table:table-row table:style-name=\"ro1\"><table:table-cell office:value-type=\"string\"" +
            calcext + "><text:p>" + a + "</text:p></table:table-cell>";
        if (!b.empty())
            r += "<table:table-cell office:value-type=\"string\"" + calcext + "><text:p>" + b +
                "</text:p></table:table-cell>";
        else r += "<table:table-cell/>";
        // Both branches above end with two cells written, so 2 + 1022 fills the sheet's 1024
        // columns.
        return r + "<table:table-cell table:number-columns-repeated=\"1022\"/></table:table-row>";
    };
    const std::string empty =
        "<table:table-row><table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>";
    std::string c;
    if (o.declaration) c += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    c += "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
         "xmlns:form=\"urn:oasis:names:tc:opendocument:xmlns:form:1.0\" ";
    if (o.calcext) c += "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" ";
    c += "office:version=\"1.3\"><office:automatic-styles><style:style style:name=\"ro1\" "
         "style:family=\"table-row\"><style:table-row-properties fo:break-before=\"auto\"/></style:style>"
         "</office:automatic-styles><office:body><office:spreadsheet>";
    if (o.identification) {
        // The literal breaks off after \xAD because a hex escape takes in every hex digit that
        // follows, and the d of "dica" is one. The rows further down avoid the same trap by
        // writing the letter itself as an escape, \x64 for d and \x63 for c.
        c += "<table:table table:name=\"identificacao\"><office:forms form:automatic-focus=\"false\" "
             "form:apply-design-mode=\"false\"><form:form form:name=\"Formulario\"><form:listbox "
             "form:name=\"lstTipoPessoa\" form:id=\"control1\" form:dropdown=\"true\" form:size=\"1\">"
             "<form:option form:label=\"F\xC3\xADsica\" form:current-selected=\"true\" form:selected=\"true\"/>"
             "<form:option form:label=\"Jur\xC3\xAD"
             "dica\"/></form:listbox></form:form></office:forms>"
             "<table:table-column table:number-columns-repeated=\"1024\"/>";
        // Seventeen rows are written one by one, and the repeated row stands for the other
        // 1048559, which makes 1048576 in all. Adding or removing a row here means changing that
        // count, and also moves the row indexes the peer tests look up: the "Matr\xC3\xAD\x63ula:"
        // row is the fifteenth, index 14.
        c += row("IDENTIFICA\xC3\x87\xC3\x83O") + row("Natureza do servi\xC3\xA7o:", "Exemplo") + empty +
            row("DETENTOR") + row("Tipo pessoa:") + row("Nome:") + row("CPF:") + empty + row("\xC3\x81REA") +
            row("Denomina\xC3\xA7\xC3\xA3o:") + row("Situa\xC3\xA7\xC3\xA3o:") + row("Natureza da \xC3\xA1rea:") +
            row("C\xC3\xB3\x64igo do im\xC3\xB3vel (SNCR/INCRA):", o.sncrExample) +
            row("C\xC3\xB3\x64igo do cart\xC3\xB3rio (CNS):") + row("Matr\xC3\xAD\x63ula:", "modelo") +
            row("Munic\xC3\xADpio:") + row("escolha") +
            "<table:table-row table:number-rows-repeated=\"1048559\"><table:table-cell "
            "table:number-columns-repeated=\"1024\"/></table:table-row></table:table>";
    }
    c += "<table:table table:name=\"" + o.perimeterName +
        "\"><office:forms><form:form form:name=\"F2\"><form:listbox form:name=\"lstTypeCoord\" form:id=\"control2\" "
        "form:dropdown=\"true\"><form:option form:label=\"UTM\" form:selected=\"true\"/><form:option "
        "form:label=\"Geogr\xC3\xA1"
        "fica\"/></form:listbox></form:form></office:forms><table:table-column "
        "table:number-columns-repeated=\"1024\"/>";
    // Eleven rows stand above the first vertex. Two of them carry nearly the same label, "Tipo de
    // coordenada:" in the first and "Tipo de Coordenada:" in the ninth, told apart by one capital
    // letter.
    c += row("Tipo de coordenada:", "UTM") + empty + row("Denomina\xC3\xA7\xC3\xA3o:") +
        row("Parcela n\xC3\xBAmero:", "001") + row("Lado:", "Externo") + empty +
        row("Sistema de refer\xC3\xAAncia:", "SIRGAS 2000") + empty + row("Tipo de Coordenada:", "UTM") + empty +
        row("V\xC3\xA9rtice", "Longitude");
    for (int i = 0; i < o.filledRows; ++i) c += row("OLD-M-" + std::to_string(i + 1), "47 00 00,000 W");
    // The rows already written are taken off the total so that the sheet keeps its full height:
    // with six filled rows, 1048576 - 11 - 6 = 1048559 remain.
    c += "<table:table-row table:number-rows-repeated=\"" + std::to_string(1048576 - 11 - o.filledRows) +
        "\"><table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row></table:table>";
    // The spaces around Campinas-SP are deliberate data: the peer test gives the municipality as
    // "Campinas/SP" and expects "Campinas-SP", without spaces, in the filled copy.
    if (o.municipalities)
        c += "<table:table table:name=\"parametros_controles\">" + row("Americana-SP") + row(" Campinas-SP ") +
            row("S\xC3\xA3o Paulo-SP") + "</table:table>";
    // The whole list sits in a single cell, separated by semicolons.
    if (!o.methods.empty()) c += "<table:table table:name=\"parametros_vertice\">" + row(o.methods) + "</table:table>";
    c += "</office:spreadsheet></office:body></office:document-content>";
    return c;
}

inline std::vector<kz::ZipEntry> sigefModelEntries(const SigefModelOptions& o = {}) {
    auto entry = [](const std::string& name, const std::string& text) {
        return kz::ZipEntry{name, std::vector<uint8_t>(text.begin(), text.end())};
    };
    const std::string manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
        "<manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"settings.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"Basic/Standard/Module1.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    // The spaces and newline after the closing tag would easily be lost if the entry were parsed
    // and written again, so they help to tell a byte copy from a rewritten one.
    const std::string styles =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" office:version=\"1.3\">"
        "<office:styles/></office:document-styles>   \n";
    // The DOCTYPE and the &quot; entities are likewise details that a parse and rewrite may not
    // give back as they were.
    const std::string macro = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE script:module PUBLIC "
                              "\"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" \"module.dtd\">\n<script:module "
                              "xmlns:script=\"http://openoffice.org/2000/script\" script:name=\"Module1\" "
                              "script:language=\"StarBasic\">Sub Validar\n  MsgBox &quot;ok&quot;\nEnd Sub\n"
                              "</script:module>";
    const std::string settings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-settings "
                                 "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"/>";
    // The content before the mimetype: the filler puts the mimetype first again.
    return {
        entry("content.xml", sigefModelContent(o)), entry("mimetype", "application/vnd.oasis.opendocument.spreadsheet"),
        entry("META-INF/manifest.xml", manifest),   entry("styles.xml", styles),
        entry("Basic/Standard/Module1.xml", macro), entry("settings.xml", settings)};
}

inline std::string sigefModelBytes(const SigefModelOptions& o = {}) {
    const std::vector<uint8_t> zip = kz::writeZipDeflated(sigefModelEntries(o));
    // Built from the iterator range, so zero bytes inside the archive do not cut the string short.
    return std::string(zip.begin(), zip.end());
}

} // namespace kztest
